#include "setupv2/uninstall/toolhelpsnapshot.h"

ToolhelpSnapshot::ToolhelpSnapshot() : m_snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0))
{
}

bool ToolhelpSnapshot::firstProcess(PROCESSENTRY32W &entry) const
{
    return m_snapshot && Process32FirstW(m_snapshot.get(), &entry);
}

bool ToolhelpSnapshot::nextProcess(PROCESSENTRY32W &entry) const
{
    return m_snapshot && Process32NextW(m_snapshot.get(), &entry);
}
