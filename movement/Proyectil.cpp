/*
 * Carries a shot from launch to removal. The launch variants pass through Iniciar, which resets
 * the object, makes and files its flight, starts the body and then runs the variant's own step.
 * Soltar aims and starts the flight, and from then on Actualizar moves it each tick, refreshes the
 * net and follows a moving target. Shooter and target are held as handles and looked up through
 * the world. Liberar undoes all of it, both for a launch that failed halfway and for Eliminar.
 */
#include "movement/Proyectil.h"

#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefProyectil.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/Obstaculo.h"
#include "movement/MovimientoProyectil.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IEntidadGraficaRed.h"
#include "world/IEscenarioVisual.h"
#include "world/Mundo.h"

namespace {

// What a shooter without a unit definition flies with: the definition's own defaults.
constexpr float kVelocidadSinDefinicion = 0.1f;
// A shot at a meadow cell scatters this far.
constexpr float kDispersionPradera = 1.5f;
constexpr float kIgualdadDestino = 0.000001f;

// The launch offset of the shooter's frame turned by the heading.
TVector3 GirarDesplazamiento(const float (&desplazamiento)[3], float orientacion) {
    // Turns x and z about the vertical and leaves the height: an offset of (1, 2, 0) at a heading
    // of a quarter turn becomes (0, 2, 1).
    const float c = std::cos(orientacion);
    const float s = std::sin(orientacion);
    return CrearVector3(desplazamiento[0] * c - desplazamiento[2] * s, desplazamiento[1],
                        desplazamiento[0] * s + desplazamiento[2] * c);
}

// Where the soldiers of the troop stand on average; the troop's point when it has none.
TVector3 CentroUnidades(CTropa* tropa) {
    const TVector3& posicion = tropa->DarPosicion3D();
    TVector3 suma;
    int numero = 0;
    for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        suma = suma.Sumar(it.DarElemento()->DarPosicion3D());
        numero++;
    }
    // Without soldiers the average below would divide by zero. Otherwise x and z are averaged and
    // the height stays the troop's: soldiers at x 2 and 4 give 3.
    if (numero == 0) {
        return posicion;
    }
    return CrearVector3(suma.x / static_cast<float>(numero), posicion.y,
                        suma.z / static_cast<float>(numero));
}

void CopiarNombreFormacion(char (&destino)[kLongitudTextoDefinicion], const CTropa* tropa) {
    const CDefFormacion* formacion = tropa ? tropa->DarFormacion() : nullptr;
    CopiarTexto(destino, formacion ? formacion->identificador : "");
}

}  // namespace

// What the variants hand to the shared steps.
struct CProyectil::TLanzamiento {
    const TDefArma* arma = nullptr;
    TVector3 inicio;
    float orientacion = 0.0f;
    CMundo* mundo = nullptr;
    uint32_t opciones = 0;
    const TDefUnidad* defUnidad = nullptr;
    const CTropa* tropaTirador = nullptr;
};

CProyectil::~CProyectil() { Eliminar(); }

// --- making it ---

void CProyectil::Reiniciar() {
    // Has to come first: it needs the old world, id and flight to take the previous shot out and
    // free it, and the lines below wipe them.
    Eliminar();
    nId = nIdUnidad = nIdTropa = nIdObjetivo = -1;
    nFlags = 0;
    wVisibilidad = 0;
    nUltimaVisibilidad = nTicks = 0;
    fOrientacion = 0.0f;
    vPuntoObjetivo = vPosicion = vPuntoLanzamiento = vPosicionObjetivo = TVector3{};
    tArma = TDefArma{};
    pDefProyectil = nullptr;
    pDefUnidad = nullptr;
    pMundo = nullptr;
    pVuelo = nullptr;
    szFormacion[0] = '\0';
    nVida = nTiempoVida = 0;
    pszHabilidad = nullptr;
    pRed = nullptr;
    pObstaculo = nullptr;
}

// Each failure after the projectile was filed takes it out again and frees what was made, so the
// caller's freeing leaves nothing behind.
template <class F>
int CProyectil::Iniciar(const TLanzamiento& lanzamiento, F variante) {
    Reiniciar();
    // CrearVuelo reads these three members, so they are set before it.
    pMundo = lanzamiento.mundo;
    nFlags = lanzamiento.opciones;
    pDefUnidad = lanzamiento.defUnidad;
    int resultado = CrearVuelo();
    pDefProyectil = lanzamiento.arma ? BuscarDefProyectil(lanzamiento.arma->municion) : nullptr;
    if (!pDefProyectil || resultado != 0) {
        // Liberar is called directly because bInicializado is still false and Eliminar would do
        // nothing.
        Liberar();
        return pDefProyectil ? resultado : 1;
    }
    fOrientacion = lanzamiento.orientacion;
    const float sinDesplazamiento[3] = {0.0f, 0.0f, 0.0f};
    const float(&desplazamiento)[3] = pDefUnidad ? pDefUnidad->posicionProyectil
                                                 : sinDesplazamiento;
    vPuntoLanzamiento =
        lanzamiento.inicio.Sumar(GirarDesplazamiento(desplazamiento, fOrientacion));
    vPosicion = lanzamiento.inicio;
    resultado = cuerpo.Init(this, pDefProyectil->visual, vPosicion, fOrientacion);
    if (resultado == 0) {
        // The variant runs after Reiniciar and once flight and body have started, so what it
        // writes is not wiped.
        resultado = variante();
    }
    if (resultado != 0) {
        Liberar();
        return resultado;
    }
    // arma cannot be null here: a null one leaves pDefProyectil null, and that case has already
    // returned.
    tArma = *lanzamiento.arma;
    CopiarNombreFormacion(szFormacion, lanzamiento.tropaTirador);
    pszHabilidad = nullptr;
    comportamiento.InitProyectil(this);
    nTicks = nUltimaVisibilidad = 0;
    bInicializado = true;
    ActualizarVisibilidad();
    return 0;
}

// The flight the launch options choose, filed with the projectile when it starts.
int CProyectil::CrearVuelo() {
    const float velocidad = pDefUnidad ? pDefUnidad->velocidadProyectil : kVelocidadSinDefinicion;
    int resultado = 1;
    // The parabolic flag wins when the straight one is set too.
    if ((nFlags & PROYECTIL_PARABOLICO) != 0) {
        auto* arco = new (std::nothrow) CMovimientoProyectilParabolico;
        pVuelo = arco;
        if (arco) {
            resultado = arco->InitVuelo(this, velocidad,
                                        pDefUnidad ? pDefUnidad->alturaProyectil : 0.0f);
        }
    } else {
        // The :: is needed to reach the global function, which the member of the same name hides.
        pVuelo = ::CrearVuelo((nFlags & PROYECTIL_RECTO) != 0 ? TIPO_MOVIMIENTO_PROYECTIL_RECTO
                                                              : TIPO_MOVIMIENTO_PROYECTIL);
        if (pVuelo) {
            resultado = pVuelo->InitVuelo(this, velocidad);
        }
    }
    return resultado != 0 ? resultado : Registrar(pMundo);
}

int CProyectil::Registrar(CMundo* mundo) {
    pMundo = mundo;
    if (!mundo) {
        return 1;
    }
    CTablaIds<CProyectil>& tabla = mundo->DarIndiceProyectiles();
    const int32_t id = tabla.DarSiguienteId();
    if (tabla.Insertar(id, this) != 0) {
        return 1;
    }
    // Set once the insertion has worked, so after a failed one nId is still -1 and Desregistrar
    // has nothing to remove.
    nId = id;
    return 0;
}

int CProyectil::Init(CUnidad* tirador, const TDefArma* arma, const TVector3& inicio,
                     float orientacion, CMundo* mundo, uint32_t opciones) {
    const CTropa* tropa = tirador ? tirador->DarTropa() : nullptr;
    TLanzamiento lanzamiento{arma,     inicio, orientacion, mundo, opciones,
                             tirador ? tirador->DarDefUnidad() : nullptr, tropa};
    return Iniciar(lanzamiento, [&] {
        nIdUnidad = tirador ? tirador->DarHandle() : -1;
        nIdTropa = tropa ? tropa->DarHandle() : -1;
        return 0;
    });
}

int CProyectil::InitContraPunto(CUnidad* tirador, const TDefArma* arma, const TVector3& punto,
                                const TVector3& inicio, float orientacion, CMundo* mundo,
                                uint32_t opciones) {
    const int resultado = Init(tirador, arma, inicio, orientacion, mundo, opciones);
    if (resultado == 0) {
        // Set after Init, because its Reiniciar zeroes both points.
        vPosicionObjetivo = vPuntoObjetivo = punto;
    }
    return resultado;
}

// A structure scatters the shot by its definition's factor, a meadow cell by 1.5.
int CProyectil::InitContraEnte(CUnidad* tirador, const TDefArma* arma, const TVector3& inicio,
                               float orientacion, int32_t idObjetivo, CMundo* mundo,
                               uint32_t opciones) {
    const int resultado = Init(tirador, arma, inicio, orientacion, mundo, opciones);
    if (resultado != 0) {
        return resultado;
    }
    // A target that is not found is no failure: the id is kept, and the aimed point stays as
    // Reiniciar left it.
    nIdObjetivo = idObjetivo;
    const CEnte* objetivo = BuscarEnte(idObjetivo);
    if (!objetivo) {
        return 0;
    }
    vPosicionObjetivo = objetivo->DarPosicion3D();
    if (const CEstructura* estructura = objetivo->ComoEstructura()) {
        const TDefEstructura* definicion = estructura->DarDefEstructura();
        pVuelo->PonerDispersion(definicion ? definicion->factorDispersion : 0.0f);
    } else if (objetivo->DarTipo() == TIPO_CASILLA_PRADERA) {
        pVuelo->PonerDispersion(kDispersionPradera);
    }
    return 0;
}

// Launches for a troop instead of a soldier, with the troop's unit definition, and aims at the
// average place of the target's soldiers. A null mundo passes the first lookup, but Registrar then
// fails, so the variant, which uses it unchecked, does not run.
int CProyectil::LanzarContraTropa(int32_t idTropa, const TDefArma* arma,
                                  int32_t idTropaObjetivo, const TVector3& inicio,
                                  float orientacion, CMundo* mundo, uint32_t opciones) {
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idTropa) : nullptr;
    const CTropa* tirador = ente ? ente->ComoTropa() : nullptr;
    TLanzamiento lanzamiento{arma,     inicio, orientacion, mundo, opciones,
                             tirador ? tirador->DarDefUnidad() : nullptr, tirador};
    return Iniciar(lanzamiento, [&] {
        const int resultado = CrearRed(tirador);
        if (resultado != 0) {
            return resultado;
        }
        CEnte* objetivo = mundo->DarTablaEntes().BuscarHandle(idTropaObjetivo);
        if (CTropa* tropa = objetivo ? objetivo->ComoTropa() : nullptr) {
            vPosicionObjetivo = CentroUnidades(tropa);
        }
        nIdTropa = idTropa;
        nIdUnidad = 0;
        nIdObjetivo = idTropaObjetivo;
        nVida = pDefProyectil->vidaInicial;
        nTiempoVida = pDefProyectil->tiempoVida;
        return 0;
    });
}

// A headless world draws no net.
int CProyectil::CrearRed(const CTropa* tirador) {
    IEscenarioVisual* escenario = pMundo->DarEscenarioVisual();
    pRed = escenario ? escenario->CrearEntidadGraficaRed() : nullptr;
    if (!pRed) {
        return 0;
    }
    const int resultado =
        pRed->Init(vPosicion, tirador ? tirador->DarAngulo() : fOrientacion,
                   tirador ? tirador->DarAnchoFormacion() : 0.0f,
                   tirador ? tirador->DarFondoFormacion() : 0.0f);
    // On failure pRed stays set, so that Liberar, called by Iniciar, hands it back to the scene.
    if (resultado == 0) {
        pRed->Registrar();
    }
    return resultado;
}

// Can be called more than once: the flag lets just the first call after a start free things, so
// the destructor may follow DestruirProyectil.
void CProyectil::Eliminar() {
    if (!bInicializado) {
        return;
    }
    Liberar();
    bInicializado = false;
}

// Also serves a half-made projectile, because pVuelo and pRed are null and nId is -1 until those
// parts exist. The pointers are cleared after freeing, so a second pass does not free them twice.
void CProyectil::Liberar() {
    IEscenarioVisual* escenario = pMundo ? pMundo->DarEscenarioVisual() : nullptr;
    if (pRed && escenario) {
        escenario->LiberarEntidadGraficaRed(pRed);
    }
    pRed = nullptr;
    Desregistrar();
    QuitarObstaculo();
    delete pVuelo;
    pVuelo = nullptr;
    cuerpo.LiberarModelo();
    comportamiento.End();
}

// Only its own entry leaves the table: a loaded projectile may share another's id.
void CProyectil::Desregistrar() {
    if (!pMundo) {
        return;
    }
    CTablaIds<CProyectil>& tabla = pMundo->DarIndiceProyectiles();
    // The two lists hold bare ids, so they are touched under the same test; otherwise the entry of
    // another projectile with this id would go.
    if (nId != -1 && tabla.Buscar(nId) == this) {
        tabla.Quitar(nId);
        for (CLista<int32_t>* lista :
             {&pMundo->DarProyectilesVolando(), &pMundo->DarProyectilesReposo()}) {
            lista->QuitarNodo(lista->Buscar(nId));
        }
    }
}

// --- flight ---

void CProyectil::Soltar() {
    // A second call does nothing, so the flight is not restarted and the shot is counted once.
    if ((nFlags & PROYECTIL_SOLTADO) != 0) {
        return;
    }
    ColocarEnLanzamiento();
    if (pVuelo) {
        pVuelo->Apuntar(vPuntoLanzamiento, vPosicionObjetivo);
        pVuelo->Arrancar();
    }
    nFlags |= PROYECTIL_SOLTADO;
    vPuntoLanzamiento = vPosicion;
    ContarDisparo(false);
}

// The shooting troop's attack behaviour counts the shots at its current target's soldiers.
void CProyectil::ContarDisparo(bool bloqueado) const {
    // The target must be a soldier: a shot aimed at a troop, a structure or a point has no unidad
    // here and is not counted. If the shooting troop is attacking troop 7, a shot at a soldier of
    // troop 9 is not counted either.
    CEnte* objetivo = BuscarEnte(nIdObjetivo);
    CUnidad* unidad = objetivo ? objetivo->ComoUnidad() : nullptr;
    CTropa* tropaObjetivo = unidad ? unidad->DarTropa() : nullptr;
    CEnte* tirador = BuscarEnte(nIdTropa);
    CTropa* tropa = tirador ? tirador->ComoTropa() : nullptr;
    CComportamientoTropa* ataque = tropa ? tropa->DarComportamiento() : nullptr;
    if (tropaObjetivo && ataque && ataque->DarIdObjetivoActual() == tropaObjetivo->DarHandle()) {
        ataque->ContarDisparo(bloqueado);
    }
}

// The flight moves before SeguirObjetivo corrects the aim, so a new aim is felt a tick later.
// Before Soltar the flight and the behaviour rest, but the lifetime, the body and the tick count
// go on.
void CProyectil::Actualizar() {
    if ((nFlags & PROYECTIL_SOLTADO) != 0) {
        if (pVuelo) {
            pVuelo->Actualizar();
        }
        comportamiento.Actualizar();
    }
    // As unsigned, a negative difference turns huge and refreshes too; tick 0 forces the first
    // refresh.
    if (static_cast<uint32_t>(nTicks - nUltimaVisibilidad) >= kTicksVisibilidadProyectil ||
        nTicks == 0) {
        nUltimaVisibilidad = nTicks;
        ActualizarVisibilidad();
    }
    ActualizarRed();
    SeguirObjetivo();
    nTiempoVida--;
    cuerpo.Actualizar();
    nTicks++;
}

void CProyectil::ActualizarRed() {
    if (!pRed) {
        return;
    }
    pRed->PonerMostrada(EstaVisible());
    pRed->PonerPosicionProyectil(vPosicion);
    CEnte* objetivo = BuscarEnte(nIdObjetivo);
    CTropa* tropa = objetivo ? objetivo->ComoTropa() : nullptr;
    if (!tropa) {
        return;
    }
    CVectorDinamico<TVector3> soldados;
    if (soldados.Init(tropa->DarUnidades().DarNumElementos() + 1, kPasoVectorDinamico) != 0) {
        return;
    }
    for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        (void)soldados.Insertar(it.DarElemento()->DarPosicion3D(), -1);
    }
    // An empty list passes null, since there is no element 0 to point at.
    pRed->PonerTropa(tropa->DarPosicion3D(), soldados.DarNumElementos() ? &soldados[0] : nullptr,
                     soldados.DarNumElementos(), tropa->DarAngulo(), tropa->DarAnchoFormacion(),
                     tropa->DarFondoFormacion());
}

// An aimed shot bends its flight towards a soldier or troop that moved, from the flight's own
// start and keeping its progress.
void CProyectil::SeguirObjetivo() {
    if ((nFlags & PROYECTIL_APUNTADO) == 0 || nIdObjetivo == -1 || !pVuelo) {
        return;
    }
    CEnte* objetivo = BuscarEnte(nIdObjetivo);
    if (!objetivo || (!objetivo->ComoUnidad() && !objetivo->ComoTropa())) {
        return;
    }
    const TVector3& posicion = objetivo->DarPosicion3D();
    const TVector3& fin = pVuelo->DarFin();
    // Height is left out: a target that changes in y alone does not bend the flight.
    if (std::fabs(posicion.x - fin.x) > kIgualdadDestino ||
        std::fabs(posicion.z - fin.z) > kIgualdadDestino) {
        pVuelo->Apuntar(pVuelo->DarInicio(), posicion);
        vPosicionObjetivo = posicion;
    }
}

// Takes heading, position and launch point from the shooter as it stands now; when it is gone or
// is no soldier, the last values stay. A soldier without a definition launches from its own
// position.
void CProyectil::ActualizarLanzamiento() {
    CEnte* tirador = BuscarEnte(nIdUnidad);
    if (!tirador || tirador->DarTipo() != TIPO_UNIDAD) {
        return;
    }
    fOrientacion = tirador->DarAngulo();
    vPosicion = tirador->DarPosicion3D();
    const CUnidad* unidad = tirador->ComoUnidad();
    const TDefUnidad* definicion = unidad->DarDefUnidad();
    vPuntoLanzamiento = definicion ? vPosicion.Sumar(GirarDesplazamiento(
                                         definicion->posicionProyectil, fOrientacion))
                                   : vPosicion;
}

void CProyectil::PonerPuntoObjetivo(const TVector3& punto) {
    vPosicionObjetivo = vPuntoObjetivo = punto;
    nFlags |= PROYECTIL_PUNTO_OBJETIVO;
    // The heading comes from x and z: a point straight along +z gives a quarter turn, about 1.57.
    fOrientacion = std::atan2(punto.z - vPosicion.z, punto.x - vPosicion.x);
}

void CProyectil::PonerArma(const TDefArma* arma) {
    if (arma) {
        tArma = *arma;
    }
}

bool CProyectil::EstaEnDestino() const {
    if ((nFlags & PROYECTIL_IMPACTADO) == 0 || !pVuelo) {
        return false;
    }
    // The body's own position is compared, not vPosicion, and on all three axes, unlike in
    // SeguirObjetivo.
    const TVector3& posicion = cuerpo.DarPosicionActual();
    const TVector3& fin = pVuelo->DarFin();
    return std::fabs(posicion.x - fin.x) <= kIgualdadDestino &&
           std::fabs(posicion.y - fin.y) <= kIgualdadDestino &&
           std::fabs(posicion.z - fin.z) <= kIgualdadDestino;
}

// The target may be a troop itself or a soldier, whose troop is then returned; another kind of
// entity gives null.
CTropa* CProyectil::DarTropaObjetivo() const {
    CEnte* objetivo = BuscarEnte(nIdObjetivo);
    if (!objetivo) {
        return nullptr;
    }
    if (CTropa* tropa = objetivo->ComoTropa()) {
        return tropa;
    }
    CUnidad* unidad = objetivo->ComoUnidad();
    return unidad ? unidad->DarTropa() : nullptr;
}

bool CProyectil::EsRed() const {
    // Decided by the definition and not by pRed, which stays null in a world without a scene.
    return pDefProyectil && pDefProyectil->accion == TIPO_ACCION_ATRAPAR;
}

CEnte* CProyectil::BuscarEnte(int32_t id) const {
    // Looking the handle up on each use means that an entity that has left the table gives null
    // instead of a stale pointer.
    return pMundo && id != -1 ? pMundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

void DestruirProyectil(CProyectil* proyectil) {
    if (proyectil) {
        proyectil->Eliminar();
        delete proyectil;
    }
}

int SerializarProyectilPropio(CArchivo* archivo, CContextoSerializacion* contexto,
                              CProyectil** proyectil) {
    // A presence flag goes first, then the projectile if there is one. When loading, the flag read
    // from the file replaces this value: the old projectile is destroyed, and an empty one is made
    // for the record to fill.
    bool presente = *proyectil != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        DestruirProyectil(*proyectil);
        *proyectil = presente ? new (std::nothrow) CProyectil : nullptr;
        if (presente && !*proyectil) {
            return 1;
        }
    }
    if (!presente) {
        return 0;
    }
    const int resultado = (*proyectil)->Serializar(archivo, contexto);
    // A failed load leaves null rather than a half-read projectile; a failed save keeps the live
    // one.
    if (resultado != 0 && !archivo->Escribiendo()) {
        DestruirProyectil(*proyectil);
        *proyectil = nullptr;
    }
    return resultado;
}
