#include "updates/VersionFileTransfer.h"

#include "updates/ResponseIntake.h"
#include "updates/TransferFailureText.h"
#include "updates/UpdateUrlPolicy.h"

#include <curl/curl.h>

#include <cerrno>
#include <memory>
#include <mutex>

namespace ombrevalte::updates {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char acceptHeader[] = "Accept: application/json, */*";
constexpr char userAgent[] = "Ombrevalte/UpdateChecker";

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isRedirection(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct HopState {
    explicit HopState(qint64 maximumBodyBytes) : intake(maximumBodyBytes) {}

    ResponseIntake intake;
    const std::atomic<bool> *cancelled = nullptr;
    bool refusedByAnnouncedSize = false;
};

size_t onHeader(char *data, size_t size, size_t count, void *opaque)
{
    auto *state = static_cast<HopState *>(opaque);
    const QByteArrayView line(data, qsizetype(size * count));
    state->intake.headerLine(line);
    // The blank line closes an answer's headers: a plain body announced past the cap is refused
    // before any of it is read.
    if (line.trimmed().isEmpty() && state->intake.announcesTooLarge()) {
        state->refusedByAnnouncedSize = true;
        return 0;
    }
    return size * count;
}

size_t onBody(char *data, size_t size, size_t count, void *opaque)
{
    auto *state = static_cast<HopState *>(opaque);
    return state->intake.append(QByteArrayView(data, qsizetype(size * count))) ? size * count : 0;
}

int onProgress(void *opaque, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *state = static_cast<HopState *>(opaque);
    return state->cancelled->load() ? 1 : 0;
}

// The connection failure the user reads about: a refused or unreachable server is a server that
// cannot be reached; a network that is down is left to the offline test.
QNetworkReply::NetworkError connectError(long osError)
{
    return osError == ENETUNREACH || osError == ENETDOWN ? QNetworkReply::UnknownNetworkError
                                                         : QNetworkReply::ConnectionRefusedError;
}

QNetworkReply::NetworkError networkError(CURLcode code, long osError)
{
    switch (code) {
    case CURLE_OK:
        return QNetworkReply::NoError;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QNetworkReply::HostNotFoundError;
    case CURLE_COULDNT_CONNECT:
        return connectError(osError);
    case CURLE_OPERATION_TIMEDOUT:
        return QNetworkReply::TimeoutError;
    // The server hung up without an answer, or in the middle of one.
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return QNetworkReply::RemoteHostClosedError;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return osError == ECONNRESET || osError == EPIPE ? QNetworkReply::RemoteHostClosedError
                                                         : QNetworkReply::ProtocolFailure;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return QNetworkReply::SslHandshakeFailedError;
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WRITE_ERROR:
        return QNetworkReply::OperationCanceledError;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
        return QNetworkReply::ProtocolFailure;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

struct Hop {
    FinishedTransfer transfer;
    QUrl location; // set for a redirection the library resolved against the hop's address
};

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

Hop performHop(const QUrl &url, std::chrono::milliseconds remaining,
               const VersionFileTransferSettings &settings, const std::atomic<bool> &cancelled)
{
    Hop hop;
    EasyHandle easy(curl_easy_init(), curl_easy_cleanup);
    if (!easy) {
        hop.transfer.error = QNetworkReply::UnknownNetworkError;
        hop.transfer.errorText = QStringLiteral("client HTTP indisponible");
        return hop;
    }
    HopState state(settings.maximumBodyBytes);
    state.cancelled = &cancelled;
    HeaderList headers(curl_slist_append(nullptr, acceptHeader), curl_slist_free_all);
    const QByteArray address = url.toEncoded();
    // "localhost" goes to the loopback addresses themselves, never to whatever a resolver says.
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    const QByteArray pinnedLocalhost = "localhost:" + QByteArray::number(port) + ":127.0.0.1,[::1]";
    HeaderList resolve(url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
                           ? curl_slist_append(nullptr, pinnedLocalhost.constData())
                           : nullptr,
                       curl_slist_free_all);
    const QByteArray authorityFile = settings.certificateAuthorityFile.toLocal8Bit();

    CURL *h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(std::max<qint64>(1, remaining.count())));
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // A connection of its own, closed after its one request: nothing is reused or sent again.
    curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    // Like every other connection of the application: no proxy, whatever the environment says.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(h, CURLOPT_USERAGENT, userAgent);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    if (resolve)
        curl_easy_setopt(h, CURLOPT_RESOLVE, resolve.get());
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!authorityFile.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, authorityFile.constData());
        curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &state);

    const CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    long osError = 0;
    curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &osError);

    FinishedTransfer &transfer = hop.transfer;
    if (status > 0)
        transfer.httpStatus = int(status);
    transfer.bodyTooLarge = state.intake.tooLarge() || state.refusedByAnnouncedSize;
    transfer.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    transfer.error = networkError(code, osError);
    if (code != CURLE_OK) {
        long certificateCheck = 0;
        curl_easy_getinfo(h, CURLINFO_SSL_VERIFYRESULT, &certificateCheck);
        transfer.errorText = transferFailureText(code, certificateCheck);
    }
    transfer.body = state.intake.body();
    if (code == CURLE_OK && isRedirection(status)) {
        const char *location = nullptr;
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
        if (location)
            hop.location = QUrl::fromEncoded(QByteArray(location), QUrl::StrictMode);
    }
    return hop;
}

} // namespace

FinishedTransfer fetchVersionFile(const QUrl &url, std::chrono::milliseconds timeout,
                                  const VersionFileTransferSettings &settings,
                                  const std::atomic<bool> &cancelled)
{
    initialiseCurlOnce();
    const Clock::time_point deadline = Clock::now() + timeout;
    QUrl current = url;
    for (int redirections = 0;; ++redirections) {
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0) {
            FinishedTransfer late;
            late.timedOut = true;
            return late;
        }
        Hop hop = performHop(current, remaining, settings, cancelled);
        if (!isRedirection(hop.transfer.httpStatus.value_or(0)) ||
            hop.transfer.error != QNetworkReply::NoError || hop.location.isEmpty())
            return hop.transfer;
        FinishedTransfer stopped;
        if (!isAllowedRedirection(url, hop.location)) {
            stopped.redirectRefused = true;
            return stopped;
        }
        if (redirections >= settings.maximumRedirections) {
            stopped.error = QNetworkReply::TooManyRedirectsError;
            stopped.errorText = QStringLiteral("trop de redirections");
            return stopped;
        }
        current = hop.location;
    }
}

} // namespace ombrevalte::updates
