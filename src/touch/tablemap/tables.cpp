#include "touch/tablemap/tables.h"

namespace touch {

namespace tablemap {
const Twin<Tstable> tstable{"tstable", "st_tstable"};
const Twin<Toutp> toutp{"toutp", "st_toutp"};
const Twin<Tsarea> tsarea{"tsarea", "st_tsarea"};
const Twin<Psusermark> psusermark{"psusermark", "ts_usermark"};

std::vector<const db::Table*> all() {
    return {&tstable.local, &tstable.server, &toutp.local,      &toutp.server,
            &tsarea.local,  &tsarea.server,  &psusermark.local, &psusermark.server};
}
} // namespace tablemap

} // namespace touch
