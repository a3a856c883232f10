// A game's report facts from its place, through the source that knows its kind of key.
#include "scan/report_facts.hpp"

#include "scan/ubisoft_gog.hpp"
#include "scan/uninstall.hpp"

ReportFacts report_facts(const Platform& machine, const GamePlace& place) {
    switch (place.kind()) {
    case PlaceKind::GogKey: return read_gog_facts(machine, place.subkey());
    case PlaceKind::UninstallKey: return read_uninstall_facts(machine, place.uninstall_root_index(), place.subkey());
    default: return recorded_facts(place);
    }
}
