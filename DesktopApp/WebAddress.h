#pragma once
// Which web addresses the application may open or fetch: one rule for every link, and one for the
// banner's and the update check's requests.

#include <QString>
#include <QUrl>

// An absolute http or https address with a host: the only kind a link or the banner opens.
bool IsWebPageAddress(const QUrl& address);

// An address the banner or the update check may fetch: https only, or plain http to a loopback
// address when the test mode allows it (see SetLoopbackFetchTestMode).
bool IsFetchableAddress(const QUrl& address);

// A redirect from one fetchable address to another that is itself fetchable and no less safe
// (never from https to http).
bool IsAllowedRedirect(const QUrl& from, const QUrl& to);

// Lets plain http to 127.0.0.1 or ::1 be fetched. Only tests switch it on, with their own loopback
// server, as QStandardPaths::setTestModeEnabled is switched; no setting reaches it.
void SetLoopbackFetchTestMode(bool enabled);

// Logs why a banner step failed on standard error, as the description alone; the user sees nothing.
void LogBannerFailure(const QString& description);
