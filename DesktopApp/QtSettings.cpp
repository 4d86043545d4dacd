/*
 * Stores integers under string keys, taking each key as UTF-8, and reads them back as optionals.
 */
#include "DesktopApp/QtSettings.h"

QtSettings::QtSettings() = default;

QtSettings::QtSettings(const QString& iniPath) : m_settings(iniPath, QSettings::IniFormat) {}

std::optional<int> QtSettings::intValue(const std::string& key) const {
    const QString name = QString::fromStdString(key);
    if (!m_settings.contains(name)) return std::nullopt;
    // Text that is no integer, such as "abc", gives nullopt here instead of toInt's 0.
    bool ok = false;
    const int value = m_settings.value(name).toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

void QtSettings::setIntValue(const std::string& key, int value) {
    m_settings.setValue(QString::fromStdString(key), value);
}
