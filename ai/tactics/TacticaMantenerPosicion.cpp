/*
 * Keeps a troop group near a point by advancing a small state on each update: an engaged group
 * reloads two countdowns, while a calm one runs them down, one toward the alert flag and one
 * toward a check of its distance to the point. Init records the settings and Start gives the first
 * order, so they come in that sequence before the updates. Countdowns, factor and combat flag are
 * all saved, so a load resumes in mid-count.
 */
#include "ai/tactics/TacticaMantenerPosicion.h"

#include <algorithm>
#include <cstring>

#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "base/Geometria.h"

namespace {

const char kNombreMantenerPosicion[] = "CTacticaMantenerPosicion";

// The largest float below 2^31: a countdown at or above it saturates instead of overflowing.
constexpr float kMaximoCuenta = 2147483520.0f;

}  // namespace

const char* CTacticaMantenerPosicion::GetName() const { return kNombreMantenerPosicion; }

int CTacticaMantenerPosicion::Init(CCerebroIA* nuevoCerebro, const TVector2D* nuevoPunto,
                                   int32_t nuevoTiempoAlerta, bool nuevoDefensivo) {
    const int resultado = CTacticaBatallon::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    defensivo = nuevoDefensivo;
    alertado = false;
    cuentaAlerta = 0;
    tiempoAlerta = nuevoTiempoAlerta > 0 ? nuevoTiempoAlerta : kTiempoAlertaMantener;
    periodoRetorno = kPeriodoRetornoMantener;
    // Zero makes the first calm update check the distance at once, since the decrement leaves -1.
    cuentaRetorno = 0;
    factorRetorno = kFactorRetornoInicial;
    combatiendo = false;
    modo = nuevoPunto ? MODO_MANTENER_PUNTO : MODO_MANTENER_DONDE_ESTA;
    punto = nuevoPunto ? *nuevoPunto : TVector2D{0.0f, 0.0f};
    return 0;
}

// After VolverAlPunto the mode is the point one, so a second Start walks to the old point instead
// of adopting the group's new position.
bool CTacticaMantenerPosicion::Start() {
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    if (!batallon) {
        return true;
    }
    if (modo == MODO_MANTENER_DONDE_ESTA) {
        (void)batallon->DarPosicionAccesible(&punto, nullptr);
        batallon->Esperar(!defensivo);
    } else {
        batallon->MoverPorRuta(punto, E_ACTITUD_DEFENSIVA);
    }
    batallon->IniciarAccion();
    return true;
}

void CTacticaMantenerPosicion::AddTropa(int32_t idTropa, void* /*datos*/) {
    AnyadirTropaConPropiedades(idTropa, PAREJA_TROPA_PUEDE_HUIR);
}

// The name must match exactly, letter case included.
bool CTacticaMantenerPosicion::GetFlag(const char* nombre) const {
    return nombre && std::strcmp(nombre, "Alertado") == 0 && alertado;
}

void CTacticaMantenerPosicion::PonerActitudDefensiva(bool defensiva) {
    if (batallon) {
        (void)batallon->PonerActitud(defensiva ? E_ACTITUD_DEFENSIVA : E_ACTITUD_OFENSIVA);
    }
}

void CTacticaMantenerPosicion::Update() {
    CTacticaBatallon::Update();
    if (estado != E_BASE_RUN || !batallon) {
        return;
    }
    if (batallon->HayAccionEnMarcha()) {
        // Every engaged step pushes the alert and the next check back.
        cuentaAlerta = tiempoAlerta;
        // The factor stays as it is here, so a fight delays the next check by the interval reached
        // so far, 240 updates at factor 1.6.
        cuentaRetorno = PlazoRetorno();
        combatiendo = true;
    } else {
        TrasCombate();
    }
    ComprobarRetorno();
}

void CTacticaMantenerPosicion::TrasCombate() {
    // The flag still being set marks the first calm update after a fight, so the wait is ordered
    // once and not on every calm update.
    if (combatiendo) {
        combatiendo = false;
        if (batallon->DarAccion()) {
            batallon->ResetearOrdenes();
            batallon->Esperar(true);
            batallon->IniciarAccion();
        }
    }
    if (cuentaAlerta > 0) {
        cuentaAlerta--;
        // The flag latches: a later fight reloads the countdown without clearing it. With a wait
        // of 150, the 150th calm update in a row sets it.
        alertado = alertado || cuentaAlerta == 0;
    }
}

void CTacticaMantenerPosicion::ComprobarRetorno() {
    if (modo == MODO_MANTENER_DONDE_ESTA) {
        // Undoes the growth on every update, so intervals lengthen only once the mode is the point
        // one.
        factorRetorno = kFactorRetornoInicial;
    } else if (batallon->HaTerminadoAccion()) {
        batallon->Esperar(!defensivo);
        batallon->IniciarAccion();
    }
    if (combatiendo) {
        return;
    }
    cuentaRetorno--;
    if (cuentaRetorno > 0) {
        return;
    }
    // The delay is taken before the factor grows: from 1.0, in point mode, the checks are set 150,
    // 240, 330, 420 and then 450 updates apart.
    cuentaRetorno = PlazoRetorno();
    factorRetorno = std::min(factorRetorno + kIncrementoFactorRetorno, kFactorRetornoMaximo);
    TVector2D posicion;
    // The limit is squared, so it means 4 units: a drift of (3, 3) gives 18 and walks back, (0, 4)
    // gives exactly 16 and stays.
    if (batallon->DarPosicionAccesible(&posicion, nullptr) &&
        DistanciaPlano2(posicion, punto) > kDistancia2DerivaMantener) {
        VolverAlPunto();
    }
}

void CTacticaMantenerPosicion::VolverAlPunto() {
    batallon->MoverPorRuta(punto, E_ACTITUD_DEFENSIVA);
    batallon->IniciarAccion();
    // Lets ComprobarRetorno turn the finished walk into a wait.
    modo = MODO_MANTENER_PUNTO;
}

int32_t CTacticaMantenerPosicion::PlazoRetorno() const {
    const float plazo = float(periodoRetorno) * factorRetorno;
    // A loaded period may be near INT32_MAX; tripled, it would not fit, and converting such a
    // float is undefined behaviour.
    return plazo >= kMaximoCuenta ? INT32_MAX : int32_t(plazo);
}

bool CTacticaMantenerPosicion::RegistroValido() const {
    return cuentaAlerta >= 0 && tiempoAlerta >= 0 && cuentaRetorno >= 0 && periodoRetorno >= 0 &&
           factorRetorno >= kFactorRetornoInicial && factorRetorno <= kFactorRetornoMaximo;
}

// The order of the fields is the record's layout, for saving and loading alike.
int CTacticaMantenerPosicion::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CTacticaBatallon::Serialize(archivo, contexto);
    SerializarSiOk32(archivo, contexto, &resultado, &modo);
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &punto);
    }
    for (bool* campo : {&alertado, &defensivo}) {
        if (resultado == 0 && archivo->SerializarBool(campo) != 0) {
            resultado = 1;
        }
    }
    for (int32_t* campo : {&cuentaAlerta, &tiempoAlerta, &cuentaRetorno, &periodoRetorno}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) {
        resultado = SerializarFinito(archivo, &factorRetorno);
    }
    if (resultado == 0 && archivo->SerializarBool(&combatiendo) != 0) {
        resultado = 1;
    }
    if (resultado == 0 && !archivo->Escribiendo() && !RegistroValido()) {
        resultado = 1;
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
