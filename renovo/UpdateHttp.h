#pragma once

#include "platform/http/HttpClient.h"

#include <QString>

namespace renovo {

struct Installation;
class CCommonLogic;

// The request of every exchange with the update server: POST without a body, HTTPS with the certificate checked.
platform::http::HttpRequest UpdateRequest(const QString& url, const Installation& installation);

// Whether an address can be asked at all; else "URLの分解に失敗しました。" is reported.
bool SplitsAsAddress(const QString& url, CCommonLogic& logic);

// Reports an answer other than 200 as the connection error with its status.
void ReportHttpStatus(long status, CCommonLogic& logic);

// What the teacher reads of an exchange that failed; the library's own words stay out of the report.
QString HttpErrorText(const platform::http::HttpError& error);
void ReportHttpError(const platform::http::HttpError& error, CCommonLogic& logic);

}  // namespace renovo
