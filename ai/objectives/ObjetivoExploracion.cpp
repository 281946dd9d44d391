/*
 * Explores the map with one of two exploration tactics, chosen by the flag given to Init, and asks
 * for explorers until the wished number is met. The tactic does not exist until Preparar makes it,
 * so what arrives earlier has to wait: troops stay in the base's list and grid parameters in
 * parametrosPendientes, and Preparar passes both on. After that, troops and parameters go straight
 * to the tactic. Update steps the base, then the tactic, then the request for explorers.
 */
#include "ai/objectives/ObjetivoExploracion.h"

#include <cstring>
#include <new>

#include "ai/objectives/ObjetivoExploradores.h"
#include "ai/objectives/ObjetivoTacticaScript.h"
#include "ai/objectives/TacticaPropia.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/TacticaExploracion3.h"
#include "ai/tactics/TacticaExploracionAcomodada.h"
#include "base/Archivo.h"
#include "script/ValorScript.h"

namespace {

// Answered when "PuedeMoverse" arrives while there is no tactic to receive it; unlike the grid
// parameters, it is not queued.
constexpr char kPuedeMoverseAntes[] =
    "ObjetivoExploracion -> Hay que poner el parametro de 'PuedeMoverse' despues de "
    "'AnyadirObjetivo'";

}  // namespace

int CObjetivoExploracion::Init(CCerebroIA* nuevoCerebro, bool nuevaAcomodada) {
    const int resultado = CObjetivo::Init(nuevoCerebro);
    if (resultado != 0) {
        End();
        return resultado;
    }
    acomodada = nuevaAcomodada;
    tactica.reset();
    parametrosPendientes.clear();
    const TActitudIA* actitud = nuevoCerebro ? nuevoCerebro->DarActitud() : nullptr;
    // The brain's attitude sets the starting number, or 0 without one; "MAX_TROPAS_EXPLORANDO" can
    // replace it later.
    exploradoresDeseados = actitud ? actitud->maxTropasExplorando : 0;
    return 0;
}

void CObjetivoExploracion::End() {
    if (!EstaActivo()) {
        return;
    }
    // The tactic goes before the base ends, while the objective is still active.
    tactica.reset();
    parametrosPendientes.clear();
    CObjetivo::End();
}

void CObjetivoExploracion::Update() {
    CObjetivo::Update();
    if (tactica) {
        tactica->Update();
    }
    // Runs at each step, with or without a tactic, because troops may be lost at any time.
    PedirExploradores(this, exploradoresDeseados, false);
}

std::unique_ptr<CTacticaExploracion> CObjetivoExploracion::NuevaTactica() const {
    // Preparar casts the result by this same flag, so the two choices must change together.
    if (acomodada) {
        return std::unique_ptr<CTacticaExploracion>(new (std::nothrow)
                                                        CTacticaExploracionAcomodada);
    }
    return std::unique_ptr<CTacticaExploracion>(new (std::nothrow) CTacticaExploracion3);
}

void CObjetivoExploracion::Preparar() {
    std::unique_ptr<CTacticaExploracion> nueva = NuevaTactica();
    if (!nueva) {
        return;
    }
    // Each kind is initialised through its own type. The casts hold because NuevaTactica chose the
    // class by the same flag, which does not change in between.
    const int resultado =
        acomodada ? static_cast<CTacticaExploracionAcomodada*>(nueva.get())->Init(DarCerebro())
                  : static_cast<CTacticaExploracion3*>(nueva.get())->Init(DarCerebro());
    // Leaving here drops the new tactic and keeps the pending parameters, so a later call can
    // still apply them.
    if (resultado != 0) {
        return;
    }
    // Values are applied in the order they came, so when a parameter was given twice the later
    // value is applied last.
    for (const auto& [parametro, valor] : parametrosPendientes) {
        AplicarParametroExploracion(&nueva->DarRejilla(), parametro, valor);
    }
    parametrosPendientes.clear();
    tactica = std::move(nueva);
    // Troops that joined before the tactic existed were only noted by the base; they are handed
    // over here, and TropaAnyadida passes on the later ones.
    for (int32_t idTropa : DarTropas()) {
        tactica->AddTropa(idTropa, nullptr);
    }
}

void CObjetivoExploracion::Comenzar() {
    if (tactica) {
        tactica->Start();
    }
    PonerSubEstado(E_SUB_BASE_RUN);
}

void CObjetivoExploracion::DarTropasPrescindibles(std::vector<int32_t>* lista,
                                                  bool vaciar) const {
    // No troop is offered as dispensable. Without vaciar, the entries already in the list stay.
    if (vaciar) {
        lista->clear();
    }
}

bool CObjetivoExploracion::TropaAnyadida(int32_t idTropa, const TRolTropa* /*rol*/) {
    // Without a tactic the troop is still accepted, since Preparar adds the objective's troops
    // when it makes one.
    if (tactica) {
        tactica->AddTropa(idTropa, nullptr);
    }
    return true;
}

void CObjetivoExploracion::TropaQuitada(int32_t idTropa) {
    if (tactica) {
        tactica->QuitarTropa(idTropa);
    }
}

void CObjetivoExploracion::CalcularPrioridad() {
    PonerPrioridad(PrioridadExploradores(*this, exploradoresDeseados));
}

void CObjetivoExploracion::ListarTropasLibres(std::vector<TTropaLibreListada>* lista) {
    ListarExploradoresLibres(*this, exploradoresDeseados, lista);
}

int CObjetivoExploracion::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                   size_t tamMensaje) {
    if (!TieneClave(valores, cuenta)) {
        return ParametrosIncorrectos(mensaje, tamMensaje);
    }
    const char* clave = valores[0].DarTexto();
    const bool conNumero = cuenta >= 2 && valores[1].DarTipo() == SCRIPT_FLOAT;
    if (std::strcmp(clave, "MAX_TROPAS_EXPLORANDO") == 0) {
        // A missing or non-numeric value is ignored and answered with 0, while the grid parameters
        // below refuse it.
        if (conNumero) {
            exploradoresDeseados = TruncarFloatScript(valores[1].DarFloat());
        }
        return 0;
    }
    if (std::strcmp(clave, "PuedeMoverse") == 0) {
        if (cuenta < 2 || valores[1].DarTipo() != SCRIPT_BOOL) {
            return ParametrosIncorrectos(mensaje, tamMensaje);
        }
        if (!tactica) {
            return ErrorMensajeIA(mensaje, tamMensaje, kPuedeMoverseAntes);
        }
        // The type test makes the cast valid. The other kind of tactic accepts the keyword without
        // effect.
        if (tactica->GetTipo() == TACTICA_EXPLORACION) {
            static_cast<CTacticaExploracion3*>(tactica.get())->PonerPuedeMoverse(
                valores[1].DarBool());
        }
        return 0;
    }
    int32_t parametro = 0;
    // A keyword that is not a grid parameter is left to the base, along with its message.
    if (!BuscarParametroExploracion(clave, &parametro)) {
        return CObjetivo::SetParam(valores, cuenta, mensaje, tamMensaje);
    }
    if (!conNumero) {
        return ParametrosIncorrectos(mensaje, tamMensaje);
    }
    // With a tactic the value takes effect at once; before that it is queued for Preparar.
    if (tactica) {
        AplicarParametroExploracion(&tactica->DarRejilla(), parametro, valores[1].DarFloat());
    } else {
        parametrosPendientes.emplace_back(parametro, valores[1].DarFloat());
    }
    return 0;
}

int CObjetivoExploracion::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = AbrirRegistro(archivo, contexto, MARCO_DESPUES);
    int32_t valorAcomodada = acomodada ? 1 : 0;
    SerializarSiOk32(archivo, contexto, &resultado, &valorAcomodada);
    // On loading, a value other than 0 or 1 is refused instead of being taken as true.
    if (resultado == 0 && valorAcomodada != 0 && valorAcomodada != 1) {
        resultado = 1;
    }
    if (resultado == 0) {
        // The flag must be set before the tactic is read, because NuevaTactica uses it to build
        // the right class for the record.
        acomodada = valorAcomodada == 1;
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarTacticaPropia(archivo, contexto, &tactica,
                                            [this] { return NuevaTactica(); });
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &exploradoresDeseados);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    // A failed load drops the tactic, which may have been read only in part; a failed save leaves
    // the running one alone.
    if (resultado != 0 && !archivo->Escribiendo()) {
        tactica.reset();
    }
    return resultado;
}
