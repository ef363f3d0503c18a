#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace ombrevalte::updates {

// The only addresses the update subsystem talks to or hands to the browser:
// https to any host, or http to a loopback address (local test servers).
// Addresses carrying a user name or password are refused.
bool isAllowedUpdateURL(const QUrl &url);

// Parses a text the way a URL parser would accept it as typed: nothing for an
// empty or malformed text (a space, for instance). Relative references parse.
std::optional<QUrl> parseURL(const QString &text);

// True for a literal loopback address (127.0.0.0/8, ::1) or "localhost".
bool isLoopbackHost(const QString &host);

} // namespace ombrevalte::updates
