#include "support/server_streams.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace rondalin::testing {

std::optional<std::vector<int>> serverStreamsOf(qint64 pid)
{
    QProcess pactl;
    pactl.setStandardErrorFile(QProcess::nullDevice());
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("--format=json"), QStringLiteral("list"), QStringLiteral("sink-inputs")});
    if (!pactl.waitForFinished(10000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(pactl.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QString owner = QString::number(pid);
    std::vector<int> indices;
    for (const QJsonValue &entry : document.array()) {
        const QJsonObject stream = entry.toObject();
        if (stream.value("properties").toObject().value("application.process.id").toString() == owner)
            indices.push_back(stream.value("index").toInt(-1));
    }
    std::ranges::sort(indices);
    return indices;
}

}  // namespace rondalin::testing
