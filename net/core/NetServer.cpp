/*
 * Builds a download address from the server setting and a list of path segments. The setting is
 * read from the ini file again on every call, must pass the test a transfer applies to its
 * address, and may carry no query, fragment or user info. A failure leaves url empty.
 */
#include "net/core/NetServer.h"

#include "job/core/VrkIniFileIO.h"
#include "platform/ini/IniFile.h"

namespace net {
namespace {

const QString SettingName = QStringLiteral("（Vrk.ini [Download] Server）");

} // namespace

QString serverSetting()
{
    QString ini;
    VrkIniFileIO::GetIniFileName(0, ini);
    return ini::readValue(ini, QStringLiteral("Download"), QStringLiteral("Server")).trimmed();
}

TransferResult serverAddress(const QStringList& segments, QUrl& url)
{
    url.clear();
    const QString setting = serverSetting();
    if (setting.isEmpty())
        return {NoServer, QStringLiteral("ダウンロードサーバが設定されていません") + SettingName};
    QUrl base(setting, QUrl::StrictMode);
    QString refusal = NetTransfer::refusalOf(base);
    if (refusal.isEmpty() && (base.hasQuery() || base.hasFragment() || !base.userInfo().isEmpty()))
        refusal = QStringLiteral("アドレスにパス以外の指定があります");
    if (!refusal.isEmpty())
        return {BadServer,
                QStringLiteral("ダウンロードサーバの設定が正しくありません") + SettingName +
                    QStringLiteral("\n") + refusal};
    QString path = base.path(QUrl::FullyDecoded);
    // Trailing slashes go because the loop puts one before each segment: a base path "/a/" with
    // "b" gives "/a/b", not "/a//b".
    while (path.endsWith(u'/'))
        path.chop(1);
    for (const QString& segment : segments)
        path += u'/' + segment;
    base.setPath(path, QUrl::DecodedMode);
    url = base;
    return {};
}

} // namespace net
