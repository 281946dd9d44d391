#include "ai/strategies/Estrategia.h"

#include <algorithm>

#include "ai/objectives/Objetivo.h"
#include "ai/strategies/AcksCPU.h"
#include "base/Archivo.h"
#include "world/ContextoSerializacion.h"
#include "script/SalidaScript.h"
#include "script/ValorScript.h"

CEstrategia::~CEstrategia() {
    if (conAcks) {
        DevolverTablaAcksCPU();
    }
}

void CEstrategia::TomarAcks() {
    if (!conAcks) {
        conAcks = TomarTablaAcksCPU() != nullptr;
    }
}

void CEstrategia::EnviarAck(int32_t tipo) {
    if (const CTablaAcksCPU* tabla = DarTablaAcksCPU()) {
        tabla->Enviar(cerebro.DarMundo(), DarCivilizacion(), tipo);
    }
}

int CEstrategia::Init(CMundo* mundo, const char* nuevaActitud) {
    TomarAcks();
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

void CEstrategia::AnularEsperasRetencion() {
    for (CObjetivo* objetivo : objetivosActivos) {
        if (!objetivo->EstaAsentado()) {
            objetivo->PonerEsperaRetencion(0);
        }
    }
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

namespace {

// Room of a saved attitude name with its terminator.
constexpr int kTamActitudGuardada = 256;

}  // namespace

int CEstrategia::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = 0;
    char nombreActitud[kTamActitudGuardada] = {};
    actitud.copy(nombreActitud, kTamActitudGuardada - 1);
    int32_t flags = (inicializada ? 1 : 0) | (iniciada ? 2 : 0);
    int32_t numProhibidos = int32_t(prohibidos.size());
    SerializarSiOk32(archivo, contexto, &resultado, &flags);
    SerializarBloque(archivo, contexto, &resultado, nombreActitud, kTamActitudGuardada);
    SerializarSiOk32(archivo, contexto, &resultado, &numProhibidos);
    if (resultado != 0 || numProhibidos < 0 || numProhibidos > kNumTiposObjetivo) {
        return 1;
    }
    prohibidos.resize(size_t(numProhibidos));
    for (int32_t& tipo : prohibidos) {
        SerializarSiOk32(archivo, contexto, &resultado, &tipo);
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        inicializada = (flags & 1) != 0;
        iniciada = (flags & 2) != 0;
        actitud = nombreActitud;
        cerebro.PonerMundo(contexto->DarMundo());
        TomarAcks();
    }
    return resultado;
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
