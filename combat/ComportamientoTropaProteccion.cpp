// The troop attack behaviour's guard and protection duties: a guard attacks the nearest enemy
// troop that comes near its point; a protector keeps a place on a spiral round the troop it
// protects, turns on that troop's attackers and heals it when it can.
#include <algorithm>
#include <cmath>

#include "combat/ComportamientoTropa.h"
#include "base/Geometria.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "orders/Aleatorio.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// Troop state bit of a familiar troop.
constexpr uint32_t kTropaFamiliar = 0x200000;
// A goal no troop stands on: the first protection step always orders a move.
const TVector2D kMetaLejana{500000.0f, 5000000.0f};
// The guard looks for troops within this of its point and attacks those within the squared
// distance.
constexpr float kRadioBusquedaGuardia = 10.0f;
constexpr float kDistancia2Guardia = 25.0f;
// Squared distances of the protection: the hold near the protected troop, the moves while
// moving or for a familiar, the moves while idle, and the reach of an attacker it turns on.
constexpr float kDistancia2Cerca = 25.0f;
constexpr float kDistancia2Moviendo = 25.0f;
constexpr float kDistancia2Quieta = 64.0f;
constexpr float kDistancia2Agresor = 64.0f;
// A goal moved by no more than this on each axis is the same goal.
constexpr float kMismaMeta = 0.000001f;
// The protection countdown: 7 ticks near, 21 far, blended over the squared distances from 25
// on, with a draw of 0 to 30 about its middle, quartered.
constexpr float kPasoPlazo = 0.001025641f;
constexpr int32_t kPlazoMinimo = 7;
constexpr int32_t kPlazoMaximo = 21;
constexpr int32_t kVariacionPlazo = 30;
constexpr float kDistancia2Limite = 1.0e6f;
// The spiral of the protectors' places.
constexpr float kDesfaseEspiral = 1.7f;
constexpr float kRadioEspiral = 1.38f;
constexpr float kGiroEspiral = 4.0f;

bool EsFamiliar(const CTropa* tropa) {
    return (tropa->DarFlags() & kTropaFamiliar) != 0;
}

bool AtacaProtegiendo(const CTropa* tropa) {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    return tipo && (tipo->flags2 & FLAG_ATACA_PROTEGIENDO) != 0;
}

int JugadorDe(const CTropa* tropa) {
    return tropa->DarCivilizacion() ? tropa->DarCivilizacion()->DarJugador() : -1;
}

int32_t MurallaDe(const CTropa* tropa) {
    return tropa->DarMovimiento() ? tropa->DarMovimiento()->DarIdMuralla() : -1;
}

}  // namespace

void CComportamientoTropa::GuardarPunto(const TVector2D& punto) {
    idTropaProtegida = -1;
    flags |= FLAG_COMPORTAMIENTO_GUARDANDO;
    puntoGuardia = punto;
}

void CComportamientoTropa::Proteger(int32_t idTropa) {
    CTropa* protegida = BuscarTropa(idTropa);
    if (!protegida) {
        return;
    }
    if (CComportamientoTropa* suyo = protegida->DarComportamiento()) {
        suyo->AnyadirProtector();
    }
    flags &= ~(FLAG_COMPORTAMIENTO_GUARDANDO | FLAG_COMPORTAMIENTO_PROTEGIENDO);
    idTropaProtegida = idTropa;
    metaProteccion = kMetaLejana;
    cuentaProteccion = 0;
}

void CComportamientoTropa::DejarDeProteger() {
    const bool protegia = idTropaProtegida != -1;
    if (CTropa* protegida = BuscarTropa(idTropaProtegida)) {
        if (CComportamientoTropa* suyo = protegida->DarComportamiento()) {
            suyo->QuitarProtector();
        }
    }
    idTropaProtegida = -1;
    // Only a familiar that was guarding someone goes back: the call-back cancels the familiar's
    // order, which ends its protection again, and any other order it is given ends it too.
    if (protegia && tropa && EsFamiliar(tropa)) {
        if (CUnidad* unidad = tropa->DarUnidadAleatoria()) {
            unidad->LlamarFamiliar();
        }
    }
}

// --- guarding a point ---

void CComportamientoTropa::VigilarPunto() {
    if (!tropa || TieneObjetivo()) {
        return;
    }
    if (AtacaProtegiendo(tropa)) {
        // A guard that attacks while protecting hands the point to its brain once there.
        const float radio = tropa->DarRadioProteccion();
        if (DistanciaPlano2(tropa->DarPosicion2D(), puntoGuardia) < radio * radio) {
            (void)tropa->DarControl().Parar();
            if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
                cerebro->MantenerPunto(tropa->DarPosicion2D(), MurallaDe(tropa));
            }
            flags &= ~FLAG_COMPORTAMIENTO_GUARDANDO;
        }
        return;
    }
    CMapaLogico* mapa = tropa->DarMapa();
    if (!mapa) {
        return;
    }
    // Familiars are left alone, except by a troop that shoots and is no machine.
    const bool contraFamiliares = tropa->DarIdMaquina() == -1 && tropa->AtacaADistancia();
    CLista<CEnte*> lista;
    mapa->BuscarTropasEnRadio(puntoGuardia, &lista, kRadioBusquedaGuardia);
    const CTropa* elegida = nullptr;
    float mejor = kDistancia2Guardia;
    for (const CLista<CEnte*>::TNodo* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* otra = nodo->elemento->ComoTropa();
        if (!otra || otra->DarCivilizacion() == tropa->DarCivilizacion() ||
            (EsFamiliar(otra) && !contraFamiliares)) {
            continue;
        }
        const float distancia2 = DistanciaPlano2(otra->DarPosicion2D(), puntoGuardia);
        if (distancia2 < mejor || (!elegida && distancia2 <= mejor)) {
            elegida = otra;
            mejor = distancia2;
        }
    }
    lista.LiberarNodos();
    if (elegida) {
        PonerObjetivoActual(elegida->DarHandle(), false);
    }
}

// --- protecting a troop ---

void CComportamientoTropa::ActualizarProteccion() {
    if (!tropa) {
        return;
    }
    CTropa* protegida = BuscarTropa(idTropaProtegida);
    if (!TieneObjetivo() && protegida) {
        CComportamientoTropa* suyo = protegida->DarComportamiento();
        if (suyo && suyo->DarNumAtacantes() > 0 && !AtacaProtegiendo(tropa)) {
            if (!EsFamiliar(tropa)) {
                if (CTropa* agresor = ElegirAgresorDeProtegido(protegida)) {
                    PonerObjetivoActual(agresor->DarHandle(), false);
                }
            }
        } else {
            AcompanyarProtegida(protegida);
        }
        CurarProtegida(protegida);
    }
    const bool sigue = protegida && !protegida->DarContenedorObjetivo() &&
                       !protegida->EstaEmbarcando() && protegida->EsVisiblePara(JugadorDe(tropa));
    if (!sigue) {
        DejarDeProteger();
    }
}

void CComportamientoTropa::AcompanyarProtegida(CTropa* protegida) {
    CControlTropa& control = tropa->DarControl();
    const bool atacaProtegiendo = AtacaProtegiendo(tropa);
    const bool familiar = EsFamiliar(tropa);
    const float radio = tropa->DarRadioProteccion();
    const float radio2 = radio * radio;
    const float distancia2 = DistanciaPlano2(tropa->DarPosicion2D(), protegida->DarPosicion2D());
    const bool moviendo = control.DarEstado() == ESTADO_MOVER;
    // Close enough: the protection move ends where the troop stands.
    if ((moviendo && (flags & FLAG_COMPORTAMIENTO_PROTEGIENDO) != 0) || atacaProtegiendo) {
        const float cerca2 = atacaProtegiendo ? radio2 : kDistancia2Cerca;
        if (distancia2 <= cerca2 && !control.EstaCurando()) {
            if (control.DarEstado() == ESTADO_MOVER) {
                (void)control.Parar();
            }
            control.PonerFormacion(tropa->DarFormacion(), false);
            flags &= ~FLAG_COMPORTAMIENTO_PROTEGIENDO;
        }
    }
    if (!moviendo && !familiar) {
        flags &= ~FLAG_COMPORTAMIENTO_PROTEGIENDO;
    }
    if (cuentaProteccion-- > 1) {
        return;
    }
    cuentaProteccion = PlazoProteccion(distancia2);
    const TVector2D punto = protegida->DarPosicion2D();
    if (std::fabs(punto.x - metaProteccion.x) > kMismaMeta ||
        std::fabs(punto.z - metaProteccion.z) > kMismaMeta) {
        float mover2 = moviendo || familiar ? kDistancia2Moviendo : kDistancia2Quieta;
        if (atacaProtegiendo) {
            mover2 = radio2;
        }
        if (distancia2 > mover2 && !tropa->DarContenedorObjetivo()) {
            MoverAProtegida(protegida, familiar);
        }
    }
    if (tropa->EsVoladora()) {
        ComprobarBosqueProtegido(protegida);
    }
}

void CComportamientoTropa::MoverAProtegida(CTropa* protegida, bool familiar) {
    TVector2D meta = protegida->DarPosicion2D();
    CComportamientoTropa* suyo = protegida->DarComportamiento();
    if (!familiar && suyo) {
        suyo->DarPuestoProtector(&meta);
    }
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        cerebro->LimpiarObjetivos();
    }
    (void)tropa->DarControl().OrdenMover(meta, -1, false, 0, 1);
    metaProteccion = meta;
    flags |= FLAG_COMPORTAMIENTO_PROTEGIENDO;
}

void CComportamientoTropa::CurarProtegida(const CTropa* protegida) {
    const CComportamientoTropa* suyo = protegida->DarComportamiento();
    const CCerebroTropa* cerebro = tropa->DarCerebro();
    CControlTropa& control = tropa->DarControl();
    if (tropa->DarUnidadEspecial(UNIDAD_MEDICO) && protegida->TieneUnidadesHeridas() &&
        !(suyo && suyo->TieneObjetivo()) && !control.EstaCurando() &&
        !(cerebro && (cerebro->DarFlags() & CEREBRO_MANTENER_PUNTO) != 0)) {
        (void)control.CurarTropa(protegida->DarHandle(), 0);
    }
}

CTropa* CComportamientoTropa::ElegirAgresorDeProtegido(CTropa* protegida) const {
    CComportamientoTropa* suyo = protegida->DarComportamiento();
    if (!suyo) {
        return nullptr;
    }
    CTropa* elegida = nullptr;
    int32_t menos = 0;
    for (int32_t i = 0; i < suyo->DarNumAtacantes(); ++i) {
        CTropa* agresor = BuscarTropa(suyo->DarAtacante(i));
        const CComportamientoTropa* delAgresor = agresor ? agresor->DarComportamiento() : nullptr;
        if (!delAgresor) {
            continue;
        }
        const bool atacando = (delAgresor->DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) != 0;
        const bool cerca = DistanciaPlano2(agresor->DarPosicion2D(), protegida->DarPosicion2D()) <=
                           kDistancia2Agresor;
        if ((atacando || cerca) && (!elegida || delAgresor->DarNumAtacantes() < menos)) {
            elegida = agresor;
            menos = delAgresor->DarNumAtacantes();
        }
    }
    return elegida;
}

int32_t CComportamientoTropa::PlazoProteccion(float distancia2) {
    // Squared distances beyond this either way already give the shortest or the longest wait;
    // limiting them first keeps infinities from meeting in the blend. A distance that is not a
    // number (a troop with a broken position) counts as far.
    const float acotada = std::isnan(distancia2)
                              ? kDistancia2Limite
                              : std::clamp(distancia2, -kDistancia2Limite, kDistancia2Limite);
    const float x = (acotada - kDistancia2Cerca) * kPasoPlazo;
    // Far beyond the clamp below either way; keeps the conversion defined for any distance.
    const float mezcla = std::clamp((1.0f - x) * static_cast<float>(kPlazoMinimo) +
                                        x * static_cast<float>(kPlazoMaximo),
                                    -1000.0f, 1000.0f);
    const int32_t base = static_cast<int32_t>(mezcla);
    int32_t n = base + AleatorioEntero(kVariacionPlazo) - kVariacionPlazo / 2;
    n = std::clamp(n, kPlazoMinimo, kPlazoMaximo);
    return static_cast<int32_t>(static_cast<float>(n) * 0.25f);
}

void CComportamientoTropa::DarPuestoProtector(TVector2D* punto) {
    indiceProtector++;
    if (indiceProtector >= numProtectores || indiceProtector < 0) {
        indiceProtector = 0;
    }
    const float s = std::sqrt(static_cast<float>(indiceProtector) + kDesfaseEspiral);
    const float r = s * kRadioEspiral;
    const TVector2D centro = tropa ? tropa->DarPosicion2D() : TVector2D{};
    punto->x = centro.x + r * std::cos(kGiroEspiral * s);
    punto->z = centro.z + r * std::sin(kGiroEspiral * s);
    if (tropa && tropa->DarMapa()) {
        tropa->DarMapa()->AjustarPunto(punto);
    }
}

void CComportamientoTropa::ComprobarBosqueProtegido(const CTropa* protegida) {
    if (protegida->EstaEnBosque()) {
        DejarDeProteger();
    }
    const CTropa* pendiente = BuscarTropa(idTropaProtegidaPendiente);
    if (pendiente && protegida->DarUnidades().DarNumElementos() <
                         pendiente->DarUnidades().DarNumElementos()) {
        idTropaProtegida = idTropaProtegidaPendiente;
    }
    idTropaProtegidaPendiente = -1;
}
