#include "ai/tactics/Tactica.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "script/SalidaScript.h"
#include "world/ContextoSerializacion.h"
#include "troops/Tropa.h"

int CTactica::Init(CCerebroIA* nuevoCerebro) {
    cerebro = nuevoCerebro;
    return 0;
}

CCivilizacion* CTactica::DarCivilizacion() const {
    return cerebro ? cerebro->DarCivilizacion() : nullptr;
}

bool CTactica::AnyadirTropa(CTropa* tropa, int32_t opcion) {
    if (!tropa || TieneTropa(tropa->DarHandle())) {
        return false;
    }
    tropas.push_back(tropa->DarHandle());
    opciones.push_back(opcion);
    return true;
}

void CTactica::AnyadirTropas(const std::vector<CTropa*>& nuevas, int32_t opcion) {
    for (CTropa* tropa : nuevas) {
        AnyadirTropa(tropa, opcion);
    }
}

bool CTactica::TieneTropa(int32_t idTropa) const {
    return std::find(tropas.begin(), tropas.end(), idTropa) != tropas.end();
}

void CTactica::QuitarTropa(int32_t idTropa) {
    const auto it = std::find(tropas.begin(), tropas.end(), idTropa);
    if (it != tropas.end()) {
        opciones.erase(opciones.begin() + (it - tropas.begin()));
        tropas.erase(it);
    }
}

namespace {

struct TTipoTactica {
    const char* nombre;
    const char* clase;
    bool exacto;
};

const TTipoTactica kTiposTactica[] = {
    {"PatrullarGrupo", "CTacticaPatrullarGrupo", false},
    {"MantenerPosicion", "CTacticaMantenerPosicion", false},
    {"CazaYCaptura", "CTacticaCazaYCaptura", false},
    {"AtacarPunto", "CTacticaAtacarPunto", false},
    {"AtacarTropas", "CTacticaAtacarTropas", false},
    {"TacticaEscoltar", "CTacticaEscoltar", false},
    {"TacticaEmboscadaYPatrulla", "CTacticaEmboscadaYPatrulla", false},
    {"TacticaEmboscar", "CTacticaEmboscar", false},
    {"TacticaProtegerse", "CTacticaProtegerse", false},
    {"TacticaMostrarRuta", "CTacticaMostrarRuta", false},
    {"ReclutarTropas", "CTacticaReclutarTropas", false},
    {"AtacarPorPuente", "CTacticaAtacarPorPuente", false},
    {"Huir", "CTacticaHuir", true},
    {"DefensaFortaleza", "CTacticaDefensaFortaleza", true},
    {"AtaqueFrontalFort", "CTacticaAtaqueFrontalFort", true},
    {"SeguirTropa", "CTacticaExploracionSeguir", true},
    {"AtaqueDirectoTramposo", "CTacticaAtaqueDirectoTramposo", true},
};

// Tactics made by name are numbered apart from those a saved game re-creates.
int32_t siguienteIdTactica = 0;

}  // namespace

CTactica* CrearTacticaPorNombre(CCerebroIA* cerebro, const char* tipo) {
    const int numTipos = int(sizeof(kTiposTactica) / sizeof(kTiposTactica[0]));
    for (int i = 0; tipo && i < numTipos; i++) {
        const TTipoTactica& candidato = kTiposTactica[i];
        const bool igual = candidato.exacto ? std::strcmp(candidato.nombre, tipo) == 0
                                            : strcasecmp(candidato.nombre, tipo) == 0;
        if (igual) {
            auto* tactica = new CTactica(siguienteIdTactica++, candidato.clase, i + 1);
            (void)tactica->Init(cerebro);
            return tactica;
        }
    }
    DiagnosticoScript("Táctica [%s] no reconocida!!!!", tipo ? tipo : "(null)");
    return nullptr;
}

CTactica* CrearTacticaPorTipo(int32_t tipo) {
    const int numTipos = int(sizeof(kTiposTactica) / sizeof(kTiposTactica[0]));
    if (tipo < 1 || tipo > numTipos) {
        return nullptr;
    }
    return new CTactica(-1, kTiposTactica[tipo - 1].clase, tipo);
}

int CTactica::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = 0;
    int32_t estaActiva = activa ? 1 : 0;
    int32_t numTropas = int32_t(tropas.size());
    SerializarSiOk32(archivo, contexto, &resultado, &id);
    SerializarSiOk32(archivo, contexto, &resultado, &estaActiva);
    SerializarSiOk32(archivo, contexto, &resultado, &numTropas);
    // Two 32-bit values per troop.
    if (resultado != 0 || numTropas < 0 ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, numTropas, 8))) {
        return 1;
    }
    tropas.resize(size_t(numTropas));
    opciones.resize(size_t(numTropas));
    for (size_t i = 0; i < tropas.size(); i++) {
        SerializarSiOk32(archivo, contexto, &resultado, &tropas[i]);
        SerializarSiOk32(archivo, contexto, &resultado, &opciones[i]);
    }
    activa = estaActiva != 0;
    return resultado;
}
