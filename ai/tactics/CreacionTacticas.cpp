/*
 * Turns the kind name of a mission script into a call to that kind's creator. The table ties a
 * name to its creator and to the way it is compared; the search takes the first row that matches.
 * What the creator returns, null included, goes back unchanged, and its own message stays in the
 * caller's text. The message written here is only for a name that no row matches.
 */
#include "ai/tactics/CreacionTacticas.h"

#include <strings.h>

#include <cstring>

#include "ai/tactics/CreadoresTacticas.h"
#include "ai/tactics/ParametrosIA.h"

namespace {

struct TTipoTacticaScript {
    const char* nombre;
    // Compared with case; the older kinds are not.
    bool exacto;
    TCreadorTactica crear;
};

// The kinds scripts name, in the order they are compared.
const TTipoTacticaScript kTiposTacticaScript[] = {
    {"PatrullarGrupo", false, CrearTacticaPatrullarGrupo},
    {"MantenerPosicion", false, CrearTacticaMantenerPosicion},
    {"CazaYCaptura", false, CrearTacticaCazaYCaptura},
    {"AtacarPunto", false, CrearTacticaAtacarPunto},
    {"AtacarTropas", false, CrearTacticaAtacarTropas},
    {"TacticaEscoltar", false, CrearTacticaEscoltar},
    {"TacticaEmboscadaYPatrulla", false, CrearTacticaEmboscadaYPatrulla},
    {"TacticaEmboscar", false, CrearTacticaEmboscar},
    {"TacticaProtegerse", false, CrearTacticaProtegerse},
    {"TacticaMostrarRuta", false, CrearTacticaMostrarRuta},
    {"ReclutarTropas", false, CrearTacticaReclutarTropas},
    {"AtacarPorPuente", false, CrearTacticaAtacarPorPuente},
    {"Huir", true, CrearTacticaHuir},
    {"DefensaFortaleza", true, CrearTacticaDefensaFortaleza},
    {"AtaqueFrontalFort", true, CrearTacticaAtaqueFrontalFort},
    {"SeguirTropa", true, CrearTacticaSeguirTropa},
    {"AtaqueDirectoTramposo", true, CrearTacticaAtaqueDirectoTramposo},
};

// So "patrullargrupo" finds PatrullarGrupo, while "huir" does not find Huir.
bool NombraTipo(const TTipoTacticaScript& candidato, const char* tipo) {
    return candidato.exacto ? std::strcmp(candidato.nombre, tipo) == 0
                            : strcasecmp(candidato.nombre, tipo) == 0;
}

}  // namespace

CTactica* CrearTacticaPorNombre(CCerebroIA* cerebro, const char* tipo,
                                const CValorScript* argumentos, int cuenta, char* error,
                                size_t tamError) {
    for (const TTipoTacticaScript& candidato : kTiposTacticaScript) {
        // A null name must not reach the comparisons; it fails every row and is reported below as
        // "(null)".
        if (tipo && NombraTipo(candidato, tipo)) {
            return candidato.crear(cerebro, argumentos, cuenta, error, tamError);
        }
    }
    EscribirMensajeIA(error, tamError, "Táctica [%s] no reconocida!!!!", tipo ? tipo : "(null)");
    return nullptr;
}
