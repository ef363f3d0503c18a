#pragma once

#include "updates/UpdateInfo.h"

#include <QString>

#include <variant>

namespace ombrevalte::updates {

// Why the version file could not be obtained, with the sentence the user reads.
struct UpdateFeedError {
    enum class Kind { httpStatus, other, notConnected, hostNotFound, timedOut, emptyBody, malformed };

    Kind kind = Kind::other;
    int statusCode = 0; // httpStatus only
    QString text;       // other only

    static UpdateFeedError httpStatus(int code) { return {Kind::httpStatus, code, {}}; }
    static UpdateFeedError other(QString description) { return {Kind::other, 0, std::move(description)}; }
    static UpdateFeedError notConnected() { return {Kind::notConnected, 0, {}}; }
    static UpdateFeedError hostNotFound() { return {Kind::hostNotFound, 0, {}}; }
    static UpdateFeedError timedOut() { return {Kind::timedOut, 0, {}}; }
    static UpdateFeedError emptyBody() { return {Kind::emptyBody, 0, {}}; }
    static UpdateFeedError malformed() { return {Kind::malformed, 0, {}}; }

    QString userText() const;

    friend bool operator==(const UpdateFeedError &, const UpdateFeedError &) = default;
};

// The end of one download: the decoded file or the reason it failed.
using UpdateLoadResult = std::variant<UpdateInfo, UpdateFeedError>;

} // namespace ombrevalte::updates
