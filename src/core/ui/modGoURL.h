#pragma once
// Opening web pages in a browser window, optionally after a Yes/No question,
// and the remote-support command of the main window.
#include <QString>

// Unless noAsk, asks `question` (Yes the default); No opens nothing. Then opens the page.
void GoURL(const QString& url, const QString& question, bool noAsk = false);
// Opens the page with the desktop's browser.
void OpenURLInBrowser(const QString& url);
// Asks "원격지원서비스를 실행하시겠습니까?" and opens the remote-support page.
void RunRemoteSupport();
// The remote-support service's page: an installation setting ("" when not set).
QString RemoteSupportUrl();
