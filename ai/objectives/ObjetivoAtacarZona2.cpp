/*
 * Runs one launch-attack tactic and mirrors its outcome. Each Update recomputes the attack powers
 * from the brain, runs the base step, then steps the tactic and copies its state. Troops joining
 * or leaving the objective are passed straight to the tactic. The two powers also drive the other
 * answers: the minimum decides which troops are kept back from the free list, and the desired one
 * scales the priority.
 */
#include "ai/objectives/ObjetivoAtacarZona2.h"

#include <cstring>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Peticion.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/TacticaLanzarAtaque.h"
#include "base/Archivo.h"
#include "script/ValorScript.h"

CObjetivoAtacarZona2::~CObjetivoAtacarZona2() { CObjetivoAtacarZona2::End(); }

int CObjetivoAtacarZona2::Init(CCerebroIA* nuevoCerebro, bool porMapaInfluencia) {
    int resultado = CObjetivo::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    // Without a brain or an attitude the advantages keep the values they had.
    if (const TActitudIA* actitud = nuevoCerebro ? nuevoCerebro->DarActitud() : nullptr) {
        ventajaMinimaAtaque = actitud->ventajaMinimaAtaque;
        ventajaDeseadaAtaque = actitud->ventajaDeseadaAtaque;
    }
    potenciaMinimaAtaque = 0;
    potenciaDeseadaAtaque = 0;
    tactica = CrearTacticaLanzarAtaque(porMapaInfluencia ? VARIANTE_LANZAR_MAPA_INFLUENCIA
                                                         : VARIANTE_LANZAR_PUNTO);
    // Periods of 0 take the variant's own.
    resultado = tactica ? tactica->Init(DarMundo(), nuevoCerebro ? nuevoCerebro->DarCivilizacion()
                                                                 : nullptr,
                                        nuevoCerebro, 0, 0)
                        : 1;
    if (resultado != 0) {
        // The base is already initialised here, so its state has to be undone along with the
        // tactic.
        End();
    }
    return resultado;
}

void CObjetivoAtacarZona2::End() {
    // Makes a second call harmless: the destructor also comes through here after an explicit End.
    if (!EstaActivo()) {
        return;
    }
    delete tactica;
    tactica = nullptr;
    CObjetivo::End();
}

// Without a brain the powers stay as they are, which is 0 after Init.
void CObjetivoAtacarZona2::CalcularPotencias() {
    if (DarCerebro()) {
        CalcularPotenciasAtaque(DarCerebro(), &potenciaMinimaAtaque, &potenciaDeseadaAtaque);
    }
}

void CObjetivoAtacarZona2::Update() {
    CalcularPotencias();
    CObjetivo::Update();
    if (tactica) {
        tactica->Update();
        SeguirTactica();
    }
}

// Needs a tactic; Update checks for one before calling. Abort and finish are acted on only while
// the objective runs, so an ended tactic does not end it again on each step.
void CObjetivoAtacarZona2::SeguirTactica() {
    const int32_t estadoTactica = tactica->DarEstado();
    if (GetEstado() != E_BASE_RUN) {
        // A tactic that found a target again takes the objective back to running.
        if (estadoTactica == E_BASE_RUN) {
            PonerEstado(E_BASE_RUN);
        }
    } else if (estadoTactica == E_BASE_ABORTADO) {
        Abortar();
    } else if (estadoTactica == E_BASE_FINALIZADO) {
        Finalizar();
    }
}

void CObjetivoAtacarZona2::Comenzar() {
    if (tactica) {
        tactica->Start();
    }
    CalcularPotencias();
}

bool CObjetivoAtacarZona2::TropaAnyadida(int32_t idTropa, const TRolTropa* /*rol*/) {
    if (tactica) {
        tactica->AddTropa(idTropa, nullptr);
    }
    return true;
}

void CObjetivoAtacarZona2::TropaQuitada(int32_t idTropa) {
    if (tactica) {
        tactica->QuitarTropa(idTropa);
    }
}

void CObjetivoAtacarZona2::CalcularPrioridad() {
    // Also keeps the division below from having a zero divisor.
    if (potenciaDeseadaAtaque <= 0 || !tactica) {
        PonerPrioridad(1.0f);
        return;
    }
    // A group of power 300 with 400 desired gives 0.75; one of 500 would give 1.25 and is cut to
    // 1.
    const float proporcion =
        static_cast<float>(tactica->DarPotencia()) / static_cast<float>(potenciaDeseadaAtaque);
    PonerPrioridad(proporcion > 1.0f ? 1.0f : proporcion);
}

void CObjetivoAtacarZona2::ListarTropasLibres(std::vector<TTropaLibreListada>* lista) {
    lista->clear();
    if (tactica && tactica->EstaCombatiendo()) {
        return;
    }
    int64_t retenida = 0;
    for (int32_t idTropa : DarTropas()) {
        CTropa* tropa = BuscarTropaViva(DarMundo(), idTropa);
        if (!tropa) {
            continue;
        }
        // The test comes before the addition, so the troop that crosses the minimum is kept too.
        // With a minimum of 250 and four troops of 100, three are kept (300) and the fourth is
        // offered; with a minimum of 0 all live troops are offered.
        if (retenida < potenciaMinimaAtaque) {
            retenida += PotenciaTropa(tropa);
        } else {
            lista->push_back({tropa, 0.0f});
        }
    }
}

int CObjetivoAtacarZona2::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                   size_t tamMensaje) {
    if (cuenta < 2 || valores[0].DarTipo() != SCRIPT_STRING) {
        return ErrorMensajeIA(mensaje, tamMensaje, "Parametros Incorrectos");
    }
    const char* nombre = valores[0].DarTexto();
    // Names must match exactly, case included.
    float* campo = std::strcmp(nombre, "VENTAJA_MINIMA_ATAQUE") == 0   ? &ventajaMinimaAtaque
                   : std::strcmp(nombre, "VENTAJA_DESEADA_ATAQUE") == 0 ? &ventajaDeseadaAtaque
                                                                        : nullptr;
    if (!campo) {
        return ErrorMensajeIA(mensaje, tamMensaje, "Parametro desconocido");
    }
    *campo = valores[1].DarFloat();
    return 0;
}

// The order of these steps is the layout of the saved record, for reading and writing alike, and
// the first error stops the later steps.
int CObjetivoAtacarZona2::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = AbrirRegistro(archivo, contexto, MARCO_AMBOS);
    // A failed load frees what it made of the tactic and leaves the pointer null.
    if (resultado == 0) resultado = SerializarTacticaLanzarAtaque(archivo, contexto, &tactica);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    for (int32_t* campo : {&potenciaMinimaAtaque, &potenciaDeseadaAtaque}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    for (float* campo : {&ventajaMinimaAtaque, &ventajaDeseadaAtaque}) {
        if (resultado == 0) resultado = archivo->SerializarFloat(campo);
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}
