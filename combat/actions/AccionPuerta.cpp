#include "combat/actions/AccionPuerta.h"

#include <cmath>

#include "base/Geometria.h"
#include "combat/ComportamientoProyectil.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ControlUnidad.h"
#include "combat/actions/ConsultasAccion.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefArma.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "structures/Estructura.h"
#include "structures/Puerta.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Distances in front of a gate along its heading.
constexpr float kEsperaPuerta = 3.0f;
constexpr float kGolpePuerta = 2.0f;
constexpr float kCarrerillaPuerta = 5.0f;
// In front of any other structure, along the way from it to its access point.
constexpr float kEsperaEstructura = 3.0f;
constexpr float kCarrerillaEstructura = 5.0f;
// The backed-off ram waits this far beyond the waiting point, among this many candidates.
constexpr float kApartarse = 10.0f;
constexpr int kCandidatosApartarse = 10;
// The run-up and strike points are laid once the troop is this close (squared).
constexpr float kRadioPuntos2 = 100.0f;
// The first run starts at once from this close to the run-up point (squared).
constexpr float kRadioArranque2 = 9.0f;
// The blow lands once the troop is this close to the strike point (squared).
constexpr float kRadioGolpe2 = 0.25f;
// The machine stands on a point within this on both axes.
constexpr float kEnPunto = 0.0001f;
// Past the strike point, through the fallen gateway.
constexpr float kTrasPuerta = 4.0f;
// Acceleration ramps of the run: the first charge, and every one after it.
constexpr float kRampaPrimera = 0.01f;
constexpr float kRampaCarga = 0.1f;
constexpr float kTopeRampa = 0.3f;
constexpr float kLargoMinimo = 0.000001f;

// The unit vector from a to b; none when they nearly meet.
TVector2D Unitario(const TVector2D& a, const TVector2D& b) {
    const TVector2D d = b.Diferencia(a);
    const float largo = d.Modulo();
    return largo < kLargoMinimo ? TVector2D{} : d.Escalar(1.0f / largo);
}

bool EnPunto(const CUnidad* unidad, const TVector2D& punto) {
    const TVector2D posicion = unidad->DarPosicion2D();
    return std::fabs(posicion.x - punto.x) <= kEnPunto &&
           std::fabs(posicion.z - punto.z) <= kEnPunto;
}

// A troop whose machine soldier is a ram.
bool EsAriete(const CTropa* tropa) {
    const CUnidad* maquina = tropa ? tropa->DarUnidadEspecial(UNIDAD_MAQUINA) : nullptr;
    const TDefUnidad* tipo = maquina ? maquina->DarDefUnidad() : nullptr;
    return tipo && InternarNombre(tipo->tipo) == NombreInterno("ARIETE");
}

}  // namespace

CAccionPuerta::~CAccionPuerta() { CAccionPuerta::End(); }

int32_t CAccionPuerta::DarTipo() const { return ACCION_PUERTA; }

int CAccionPuerta::Iniciar(CTropa* tropa, CEstructura* estructura) {
    const int resultado = IniciarEnTropa(tropa, estructura);
    if (resultado != 0) {
        return resultado;
    }
    idEstructura = estructura->DarHandle();
    // Starting an attack must not drop it: the ram attacks through it.
    nFlags &= ~FLAG_ACCION_CEDE_AL_ATAQUE;
    puntoCarrerilla = puntoGolpe = puntoEspera = TVector2D{};
    flagsAriete = 0;
    nPaso = PASO_ARIETE_CARRERILLA;
    nTipo = ACCION_PUERTA;
    CalcularEspera(estructura);
    if (HayOtroAriete(estructura)) {
        if (CComportamientoTropa* comportamiento = pTropa->DarComportamiento()) {
            comportamiento->DejarDeAtacar(false);
        }
        Apartarse(estructura);
        nPaso = PASO_ARIETE_ESPERA;
    } else {
        estructura->AnyadirAtacante(pTropa->DarHandle());
    }
    return 0;
}

void CAccionPuerta::End() {
    CMovimientoTropa* movimiento = pTropa ? pTropa->DarMovimiento() : nullptr;
    if (bInicializada && movimiento) {
        movimiento->PonerFlags(movimiento->DarFlags() | FLAG_MOVIMIENTO_ORIENTAR_RUTA);
        if ((flagsAriete & ARIETE_DERRIBADA) == 0) {
            movimiento->PonerAceleracion(0.0f, 0.0f);
        }
        if ((flagsAriete & ARIETE_TERMINADA) == 0) {
            pTropa->DarControl().Parar();
        }
        if (CEstructura* estructura = DarEstructura()) {
            estructura->QuitarAtacante(pTropa->DarHandle());
        }
    }
    CAccion::End();
}

bool CAccionPuerta::Actualizar() {
    return Paso([this] {
        const bool terminada = !pTropa || Pasos();
        if (terminada) {
            flagsAriete |= ARIETE_TERMINADA;
        }
        return terminada;
    });
}

// --- lookups ---

CEstructura* CAccionPuerta::DarEstructura() const {
    CMundo* mundo = pTropa ? pTropa->DarMundo() : nullptr;
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idEstructura) : nullptr;
    return ente ? ente->ComoEstructura() : nullptr;
}

CUnidad* CAccionPuerta::DarMaquina() const { return pTropa->DarUnidadEspecial(UNIDAD_MAQUINA); }

int CAccionPuerta::DarJugador() const {
    const CCivilizacion* civilizacion = pTropa->DarCivilizacion();
    return civilizacion ? civilizacion->DarJugador() : -1;
}

bool CAccionPuerta::EsPuerta(const CEstructura* estructura) const {
    return estructura->DarNombreTipo() == NombreInterno("PUERTA");
}

bool CAccionPuerta::AbiertaPara(const CEstructura* estructura) const {
    const auto* puerta = EsPuerta(estructura) ? dynamic_cast<const CPuerta*>(estructura) : nullptr;
    return puerta && puerta->EstaAbiertaPara(DarJugador());
}

bool CAccionPuerta::Caida(const CEstructura* estructura) const {
    return estructura->DarVidaVista(DarJugador()) <= 0 || AbiertaPara(estructura);
}

bool CAccionPuerta::HayOtroAriete(const CEstructura* estructura) const {
    CMundo* mundo = pTropa->DarMundo();
    for (auto* nodo = estructura->DarAtacantes().DarCabeza(); mundo && nodo;
         nodo = nodo->siguiente) {
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(nodo->elemento);
        const CTropa* otra = ente ? ente->ComoTropa() : nullptr;
        if (otra && otra != pTropa && EsAriete(otra)) {
            return true;
        }
    }
    return false;
}

// --- the points in front of the structure ---

void CAccionPuerta::CalcularEspera(const CEstructura* estructura) {
    const TVector2D centro = estructura->DarPosicion2D();
    if (EsPuerta(estructura)) {
        const float h = estructura->DarAngulo();
        puntoEspera = centro.Sumar(CrearVector2D(std::cos(h), std::sin(h)).Escalar(kEsperaPuerta));
        return;
    }
    TVector2D acceso;
    estructura->DarPosicion(pTropa, &acceso, nullptr);
    puntoEspera = acceso.Sumar(Unitario(centro, acceso).Escalar(kEsperaEstructura));
}

void CAccionPuerta::CalcularPuntosCarga(const CEstructura* estructura) {
    const TVector2D centro = estructura->DarPosicion2D();
    if (EsPuerta(estructura)) {
        const float h = estructura->DarAngulo();
        const TVector2D frente = CrearVector2D(std::cos(h), std::sin(h));
        puntoGolpe = centro.Sumar(frente.Escalar(kGolpePuerta));
        puntoCarrerilla = centro.Sumar(frente.Escalar(kCarrerillaPuerta));
        return;
    }
    estructura->DarPosicion(pTropa, &puntoGolpe, nullptr);
    puntoCarrerilla =
        puntoGolpe.Sumar(Unitario(centro, puntoGolpe).Escalar(kCarrerillaEstructura));
}

void CAccionPuerta::Apartarse(const CEstructura* estructura) {
    TVector2D punto = puntoEspera.Sumar(
        Unitario(estructura->DarPosicion2D(), puntoEspera).Escalar(kApartarse));
    CMundo* mundo = pTropa->DarMundo();
    if (mundo) {
        CListaEntes cercanas;
        mundo->DarMapa().BuscarTropasEnRadio(punto, &cercanas, kApartarse);
        CListaIds maquinas;
        for (auto* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            const CTropa* otra = nodo->elemento ? nodo->elemento->ComoTropa() : nullptr;
            if (otra && otra->DarIdMaquina() != -1) {
                (void)maquinas.Anyadir(otra->DarHandle());
            }
        }
        (void)mundo->DarPlanificadorGrupos().DarPuntoEspiralLibre(&punto, &maquinas,
                                                                 kCandidatosApartarse);
    }
    Mover(punto);
}

// --- the tick ---

bool CAccionPuerta::Pasos() {
    CUnidad* maquina = DarMaquina();
    CEstructura* estructura = DarEstructura();
    if (!maquina || !estructura) {
        return true;
    }
    if ((flagsAriete & ARIETE_PRIMERA) != 0 && estructura->DarVidaVista(DarJugador()) <= 0) {
        // Brought down by others before this ram got there.
        pTropa->DarControl().Parar();
        return true;
    }
    if ((flagsAriete & (ARIETE_DERRIBADA | ARIETE_PUNTOS)) == 0 &&
        DistanciaPlano2(pTropa, estructura) <= kRadioPuntos2) {
        CalcularPuntosCarga(estructura);
        flagsAriete |= ARIETE_PRIMERA | ARIETE_PUNTOS;
    }
    const bool quieta = pTropa->DarControl().DarEstado() == ESTADO_QUIETO;
    switch (nPaso) {
    case PASO_ARIETE_ESPERA:
        if (!HayOtroAriete(estructura)) {
            estructura->AnyadirAtacante(pTropa->DarHandle());
            nPaso = PASO_ARIETE_CARRERILLA;
        }
        return false;
    case PASO_ARIETE_CARRERILLA:
        return PasoCarrerilla(estructura, maquina, quieta);
    case PASO_ARIETE_CARGA:
        return PasoCarga(estructura, maquina, quieta);
    case PASO_ARIETE_GOLPE:
        PasoGolpe(maquina);
        return false;
    default:
        return false;
    }
}

bool CAccionPuerta::PasoCarrerilla(CEstructura* estructura, CUnidad* maquina, bool quieta) {
    if (quieta) {
        if ((flagsAriete & ARIETE_PUNTOS) == 0) {
            if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
                cerebro->PonerOcupado(true);
            }
            Mover(puntoEspera);
        } else if (!EnPunto(maquina, puntoCarrerilla)) {
            MarcarOrdenCerebro();
            CMovimientoTropa* movimiento = pTropa->DarMovimiento();
            if (movimiento && (flagsAriete & ARIETE_PRIMERA) == 0) {
                // Backing off, the ram keeps facing the structure.
                movimiento->PonerFlags(movimiento->DarFlags() & ~FLAG_MOVIMIENTO_ORIENTAR_RUTA);
            }
            Mover(puntoCarrerilla);
            flagsAriete &= ~ARIETE_GOLPEADO;
        } else if (!AbiertaPara(estructura)) {
            nPaso = PASO_ARIETE_CARGA;
            flagsAriete &= ~ARIETE_PRIMERA;
        }
        return Caida(estructura);
    }
    if ((flagsAriete & ARIETE_PRIMERA) != 0 &&
        DistanciaPlano2(maquina->DarPosicion2D(), puntoCarrerilla) < kRadioArranque2 &&
        !AbiertaPara(estructura)) {
        // Coming from afar, the first run starts without stopping at the run-up point.
        nPaso = PASO_ARIETE_CARGA;
        MarcarOrdenCerebro();
        Mover(puntoGolpe);
        if (CMovimientoTropa* movimiento = pTropa->DarMovimiento()) {
            movimiento->PonerAceleracion(kRampaPrimera, kTopeRampa);
        }
    }
    return false;
}

bool CAccionPuerta::PasoCarga(CEstructura* estructura, CUnidad* maquina, bool quieta) {
    if (AbiertaPara(estructura)) {
        nPaso = PASO_ARIETE_CARRERILLA;
        return false;
    }
    if (EnPunto(maquina, puntoGolpe)) {
        if (CControlUnidad* control = maquina->DarControl()) {
            control->Parar();
        }
        if ((flagsAriete & ARIETE_PRIMERA) != 0) {
            const TVector2D d = puntoGolpe.Diferencia(puntoCarrerilla);
            pTropa->PonerOrientacion(std::atan2(d.z, d.x), true);
            flagsAriete &= ~ARIETE_PRIMERA;
        }
        maquina->PonerFlags(maquina->DarFlags() & ~kFlagUnidadGolpeHecho);
        nPaso = PASO_ARIETE_GOLPE;
        return false;
    }
    if (quieta) {
        MarcarOrdenCerebro();
        Mover(puntoGolpe);
        if (CMovimientoTropa* movimiento = pTropa->DarMovimiento()) {
            movimiento->PonerAceleracion(kRampaCarga, kTopeRampa);
        }
    }
    if ((flagsAriete & ARIETE_GOLPEADO) == 0 &&
        DistanciaPlano2(pTropa->DarPosicion2D(), puntoGolpe) <= kRadioGolpe2) {
        return Golpe(estructura);
    }
    return false;
}

void CAccionPuerta::PasoGolpe(CUnidad* maquina) {
    if ((maquina->DarFlags() & kFlagUnidadGolpeHecho) != 0) {
        nPaso = PASO_ARIETE_CARRERILLA;
    } else if (CCuerpoUnidad* cuerpo = maquina->DarCuerpo()) {
        cuerpo->Embestir();
    }
}

bool CAccionPuerta::Golpe(CEstructura* estructura) {
    flagsAriete |= ARIETE_GOLPEADO;
    if (!Caida(estructura)) {
        CMundo* mundo = pTropa->DarMundo();
        CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(pTropa->DarIdMaquina()) : nullptr;
        CUnidad* maquina = ente ? ente->ComoUnidad() : nullptr;
        if (!maquina) {
            return false;
        }
        // The machine's weapon is its troop's choice against the structure.
        TDefArma arma;
        pTropa->ElegirArma(&arma, idEstructura);
        (void)estructura->RecibirDanyo(DanyoContraEnte(arma, estructura, nullptr),
                                       arma.tipologiaDanyo, pTropa->DarPosicion2D());
        if (auto* emisor = dynamic_cast<CEmisorSonidosTropa*>(pTropa->DarEmisor())) {
            emisor->GolpePuerta();
        }
        if (estructura->DarVidaVista(DarJugador()) > 0) {
            if (CCuerpoUnidad* cuerpo = maquina->DarCuerpo()) {
                cuerpo->Embestir();
            }
            return false;
        }
        flagsAriete |= ARIETE_DERRIBADA;
    }
    TrasCaida(estructura);
    return true;
}

void CAccionPuerta::TrasCaida(const CEstructura* estructura) {
    MarcarOrdenCerebro();
    if (EsPuerta(estructura)) {
        // On through the gateway.
        Mover(puntoGolpe.Sumar(Unitario(puntoCarrerilla, puntoGolpe).Escalar(kTrasPuerta)));
        return;
    }
    CControlTropa& control = pTropa->DarControl();
    control.Parar();
    control.Formar(false);
    if (CMovimientoTropa* movimiento = pTropa->DarMovimiento()) {
        movimiento->PonerAceleracion(0.0f, 0.0f);
        movimiento->Reanudar();
        movimiento->PonerFlags(movimiento->DarFlags() & ~FLAG_MOVIMIENTO_ORIENTAR_RUTA);
    }
    Mover(puntoCarrerilla);
}

void CAccionPuerta::Mover(const TVector2D& punto) {
    (void)pTropa->DarControl().OrdenMover(punto, -1, false, 0, 1);
}

// The brain's order mark: the troop's moves come from this order.
void CAccionPuerta::MarcarOrdenCerebro() {
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->MarcarNuevaOrden();
    }
}

// --- save ---

int CAccionPuerta::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &idEstructura);
        SerializarCampoPunto(a, resultado, &puntoCarrerilla);
        SerializarCampoPunto(a, resultado, &puntoGolpe);
        SerializarCampoPunto(a, resultado, &puntoEspera);
        SerializarCampo32(a, resultado, &flagsAriete);
    });
}
