/*
 * Hands out one never-deleted settings object and empties its registers of tables and line pieces.
 */
#include "XlsxLib/XlsxSetting.h"

namespace XlsxGenerator {

XlsxSetting* XlsxSetting::GetInstance()
{
    static XlsxSetting* instance = new XlsxSetting();
    return instance;
}

void XlsxSetting::ReleaseRegisters()
{
    m_vecTablesToFree.clear();
    m_vecLinesToFree.clear();
}

}  // namespace XlsxGenerator
