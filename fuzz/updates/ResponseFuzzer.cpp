// Answers from anywhere, after the HTTP library has framed and decoded them: the header lines that
// decide the size rule, the body cut into pieces as the library hands it over, and the evaluation
// of the finished transfer. Nothing crashes, the body never passes the cap, and a body refused at
// the cap never decodes.
#include "updates/ResponseIntake.h"
#include "updates/TransferEvaluation.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace ombrevalte::updates;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    // The first bytes choose the cap, the piece size and the status; then header lines up to a
    // blank line, then the body.
    const qint64 cap = 1 + data[0] * 16;
    const qsizetype pieceSize = 1 + data[1];
    const int status = 100 + (data[2] | data[3] << 8) % 500;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 4, qsizetype(size) - 4);
    const qsizetype split = rest.indexOf("\n\n");
    const QByteArray head = split < 0 ? QByteArray() : rest.left(split);
    const QByteArray body = split < 0 ? rest : rest.mid(split + 2);

    ResponseIntake intake(cap);
    for (const QByteArray &line : head.split('\n'))
        intake.headerLine(line);
    const bool refusedEarly = intake.announcesTooLarge();
    for (qsizetype at = 0; !refusedEarly && at < body.size(); at += pieceSize) {
        if (!intake.append(QByteArrayView(body).sliced(at, std::min(pieceSize, body.size() - at))))
            break;
    }
    if (intake.body().size() > cap)
        std::abort();
    if (!refusedEarly && !intake.tooLarge() && intake.body() != body)
        std::abort();

    FinishedTransfer transfer;
    transfer.httpStatus = status;
    transfer.body = intake.body();
    transfer.bodyTooLarge = refusedEarly || intake.tooLarge();
    const UpdateLoadResult result = evaluateTransfer(transfer);
    if (transfer.bodyTooLarge && std::holds_alternative<UpdateInfo>(result))
        std::abort();
    if (std::holds_alternative<UpdateInfo>(result) && (status < 200 || status > 299))
        std::abort();
    return 0;
}
