#pragma once

namespace classdata {

// The base of the class-data services as the program has always had it. Data is read and written through the XML
// store only: there are no database connections or record sets to hold, and the program-wide list of open
// connections stays empty.
class CRecordsetHolder {
public:
    CRecordsetHolder() = default;
    CRecordsetHolder(const CRecordsetHolder&) = delete;
    CRecordsetHolder& operator=(const CRecordsetHolder&) = delete;

    // Closes every connection of the program-wide list and empties it.
    void CloseAllConnections();
};

// Closes every data-access connection of the program, before a class is deleted or taken out.
void CloseAllDbConnections();

}  // namespace classdata
