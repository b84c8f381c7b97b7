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

// Opens a page whose address is an installation setting (section "외부연결" of
// the shipped defaults). An empty address opens nothing and says so: "<what>
// 주소가 설정되어 있지 않습니다." with the settings file and the key to fill.
// Answers whether the page was handed to the browser.
bool OpenConfiguredPage(const QString& url, const QString& what, const QString& settingKey);
// The message shown for an empty address.
QString NotConfiguredText(const QString& what, const QString& settingKey);
// The message for an outside program that is not there: "<what>(<program>)를
// 찾을 수 없습니다." (the program as the setting names it, or its default
// path), then the settings file and the key of section "외부연결" that names it.
QString ProgramNotFoundText(const QString& what, const QString& program, const QString& settingKey);
// The remote-support service's page: an installation setting ("" when not set).
QString RemoteSupportUrl();
