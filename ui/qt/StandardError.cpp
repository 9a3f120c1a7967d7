#include "ui/qt/StandardError.h"

#include <QFileInfo>
#include <QString>
#include <cstdio>

std::string ui::qt::ProgramName()
{
    const QString path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString name = QFileInfo(path).completeBaseName();
    return name.isEmpty() ? std::string("ruler") : name.toStdString();
}

void ui::qt::TellOnStandardError(const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), what.c_str());
    std::fflush(stderr);
}
