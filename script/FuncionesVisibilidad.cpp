#include "script/FuncionesVisibilidad.h"

#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/RegistroGrupos.h"
#include "base/Vector3.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/SalidaScript.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/IGestorSonidosJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace visibilidad_script {

namespace {

using E = CEntornoScriptJuego;
using V = CValorScript;

constexpr char kErrorTipoEstructura[] = "No hay ningún de tipo de estructura de nombre %s";
// A troop drawn on the minimap.
constexpr uint32_t kFlagTropaMinimapa = 0x8000;
constexpr float kSegundosPorMilisegundo = 0.001f;
constexpr float kTicksPorSegundo = 15.0f;

CCivilizacion* Local(const E& entorno) {
    CMundo* mundo = entorno.DarMundo();
    return mundo ? mundo->DarCivilizacionLocal() : nullptr;
}

// The centre (x, y, z) and the radius truncated; false when any is not a float.
bool LeerCirculo(const CArgumentosScript& args, TVector3* centro, int32_t* radio) {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    if (!args.Float(0, &x) || !args.Float(1, &y) || !args.Float(2, &z) || !args.Entero(3, radio)) {
        return false;
    }
    *centro = CrearVector3(x, y, z);
    return true;
}

void MarcarMinimapa(CTropa* tropa, bool mostrar) {
    const uint32_t flags = tropa->DarFlags();
    tropa->PonerFlags(mostrar ? flags | kFlagTropaMinimapa : flags & ~kFlagTropaMinimapa);
}

CTropa* TropaDeId(CMundo* mundo, int32_t id) {
    CEnte* ente = mundo->DarTablaEntes().BuscarHandle(id);
    return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
}

}  // namespace

int IluminarZona(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    TVector3 centro{};
    int32_t radio = 0;
    float milisegundos = 0.0f;
    CCivilizacion* local = Local(entorno);
    if (local && LeerCirculo(args, &centro, &radio) && args.Float(4, &milisegundos)) {
        const int32_t ticks =
            TruncarFloatScript(milisegundos * kSegundosPorMilisegundo * kTicksPorSegundo);
        (void)local->IluminarZona(centro, radio, ticks, false, nullptr);
    }
    return 0;
}

int IluminarZonaOnOff(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    TVector3 centro{};
    int32_t radio = 0;
    bool encender = false;
    const char* nombre = args.Texto(4);
    CCivilizacion* local = Local(entorno);
    if (!local || !nombre || !LeerCirculo(args, &centro, &radio) || !args.Bool(5, &encender)) {
        return 0;
    }
    if (encender) {
        (void)local->IluminarZona(centro, radio, -1, false, nombre);
    } else {
        local->QuitarZonaIluminada(nombre);
    }
    return 0;
}

int VisualizarTropaMiniMapa(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    bool mostrar = false;
    CEnte* ente = BuscarEnteSilencioso(entorno.DarMundo(), args.Texto(0));
    if (ente && ente->DarTipo() == TIPO_TROPA && args.Bool(1, &mostrar)) {
        MarcarMinimapa(static_cast<CTropa*>(ente), mostrar);
    }
    return 0;
}

int VisualizarGrupoMiniMapa(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    bool mostrar = false;
    CMundo* mundo = entorno.DarMundo();
    CDatosIAMision* datos = mundo ? mundo->DarDatosIA() : nullptr;
    const char* nombre = args.Texto(0);
    TGrupoTropas* grupo = datos && nombre ? datos->BuscarGrupo(nombre) : nullptr;
    if (!grupo || !args.Bool(1, &mostrar)) {
        return 0;
    }
    for (auto* nodo = grupo->tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = TropaDeId(mundo, nodo->elemento)) {
            MarcarMinimapa(tropa, mostrar);
        }
    }
    return 0;
}

int LanzarSonido(E&, V*, V* argumentos, int cuenta) {
    const char* nombre = CArgumentosScript(argumentos, cuenta).Texto(0);
    IGestorSonidosJuego* sonidos = DarServicioSonidosJuego();
    if (sonidos && nombre) {
        sonidos->TocarNombre(nombre, 1.0f, 0, 0);
    }
    return 0;
}

int HayAlgunaEstructuraIncendiandose(E& entorno, V* resultado, V* argumentos, int cuenta) {
    resultado->PonerBool(false);
    const char* nombre = CArgumentosScript(argumentos, cuenta).Texto(0);
    const char* tipo = nombre ? InternarNombre(nombre) : nullptr;
    CMundo* mundo = entorno.DarMundo();
    if (!tipo) {
        DiagnosticoScript(kErrorTipoEstructura, nombre ? nombre : "(null)");
        return 0;
    }
    if (!mundo) {
        return 0;
    }
    // The world's order; the first burning structure of the type ends the walk.
    const CVectorDinamico<int32_t>& ids = mundo->DarIdsEstructuras();
    for (int i = 0; i < ids.DarNumElementos(); ++i) {
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(ids[i]);
        const bool esDelTipo = ente && ente->DarTipo() == TIPO_EA && ente->DarNombreTipo() == tipo;
        if (esDelTipo && static_cast<CEstructura*>(ente)->EstaIncendiada()) {
            resultado->PonerBool(true);
            return 0;
        }
    }
    return 0;
}

}  // namespace visibilidad_script
