#include "ai/strategies/Estrategia.h"

#include <algorithm>

#include "ai/objectives/Objetivo.h"
#include "script/SalidaScript.h"
#include "script/ValorScript.h"

int CEstrategia::Init(CMundo* mundo, const char* nuevaActitud) {
    cerebro.PonerMundo(mundo);
    actitud = nuevaActitud ? nuevaActitud : "";
    inicializada = true;
    return 0;
}

void CEstrategia::AnyadirObjetivo(CObjetivo* objetivo, bool registrar) {
    if (!objetivo ||
        std::find(objetivosActivos.begin(), objetivosActivos.end(), objetivo) !=
            objetivosActivos.end()) {
        return;
    }
    if (registrar) {
        cerebro.RegistrarObjetivo(objetivo);
    }
    objetivosActivos.push_back(objetivo);
}

void CEstrategia::QuitarObjetivo(CObjetivo* objetivo) {
    if (!objetivo || !cerebro.DesregistrarObjetivo(objetivo)) {
        return;
    }
    cerebro.DarGestorTropas().OlvidarObjetivo(objetivo);
    objetivosActivos.erase(std::remove(objetivosActivos.begin(), objetivosActivos.end(), objetivo),
                           objetivosActivos.end());
    delete objetivo;
}

void CEstrategia::AnyadirTactica(CTactica* tactica, int32_t) {
    if (tactica && std::find(tacticas.begin(), tacticas.end(), tactica) == tacticas.end()) {
        tacticas.push_back(tactica);
    }
}

void CEstrategia::QuitarTactica(const CTactica* tactica) {
    tacticas.erase(std::remove(tacticas.begin(), tacticas.end(), tactica), tacticas.end());
}

void CEstrategia::ProhibirTipoObjetivo(int32_t tipo) {
    if (std::find(prohibidos.begin(), prohibidos.end(), tipo) == prohibidos.end()) {
        prohibidos.push_back(tipo);
    }
}

void CEstrategia::PermitirTipoObjetivo(int32_t tipo) {
    prohibidos.erase(std::remove(prohibidos.begin(), prohibidos.end(), tipo), prohibidos.end());
}

CEstrategia* CrearEstrategiaPorTipo(int32_t tipo) {
    switch (tipo) {
    case ESTRATEGIA_ESCARAMUZA:
        return new CEstrategiaEscaramuza;
    case ESTRATEGIA_DULMAR:
        return new CEstrategiaDulmar;
    case ESTRATEGIA_BROVIN:
        return new CEstrategiaBrovin;
    case ESTRATEGIA_PRUEBA:
        return new CEstrategiaPrueba;
    case ESTRATEGIA_FENDRI:
        return new CEstrategiaFendri;
    case ESTRATEGIA_PLAYER:
        return new CEstrategiaPlayer;
    case ESTRATEGIA_SCRIPT:
        return new CEstrategiaScript;
    default:
        return nullptr;
    }
}

CEstrategia* CrearEstrategiaPorNombre(CMundo* mundo, const CValorScript* valores, int cuenta) {
    const char* tipo =
        cuenta >= 1 && valores[0].DarTipo() == SCRIPT_STRING ? valores[0].DarTexto() : nullptr;
    if (!tipo || std::string(tipo) != "Prueba") {
        DiagnosticoScript("Estrategia [%s] desconocida", tipo ? tipo : "(null)");
        return nullptr;
    }
    auto* estrategia = new CEstrategiaPrueba;
    estrategia->Init(mundo, nullptr);
    return estrategia;
}
