/*
 * Runs a ladder set against a wall: where it is climbed, who holds it, where others stand to deal
 * with it, and what happens when it falls. Init creates an access with a top (puntoA) and a foot
 * (puntoB), which the ladder owns until End. One troop at a time holds the ladder through idTropa,
 * while usuarios lists the soldiers on it. Both are kept as ids and looked up in the world's table
 * at each use, so an entity that has gone is skipped. When the ladder is destroyed its users are
 * struck down, and the survivors of a troop split between wall and ground become two troops.
 */
#include "combat/actions/EscalaMuralla.h"

#include <cmath>
#include <new>
#include <vector>

#include "base/Archivo.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/ControlUnidad.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/AccesoMuralla.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoUnidad.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

constexpr int kPasoUsuarios = 32;
// Where the top and the foot stand from the ladder's position, along its heading.
constexpr float kDistanciaArriba = 0.9f;
constexpr float kDistanciaPie = -0.3f;
// A soldier whose troop stands this near the top (squared) is placed this far from it.
constexpr float kCercaArriba2 = 0.25f;
// Equal to the limit above once its root is taken: 0.5 * 0.5 = 0.25.
constexpr float kSeparacionArriba = 0.5f;
constexpr float kCoincidencia = 0.000001f;
// The blow that a falling ladder gives those on it, and its damage types.
constexpr int32_t kGolpeCaida = 100000000;
constexpr int32_t kTipoDanyoCaida = 1;
constexpr int32_t kTipoDanyoDerribo = 0;
// The troop flag of soldiers struck down by a fall.
constexpr uint32_t kTropaGolpeada = 0x8;

// A vector of length 1 with cosine on x and sine on z, so heading 0 points along +x.
TVector2D Direccion(float angulo) { return CrearVector2D(std::cos(angulo), std::sin(angulo)); }

}  // namespace

CEscalaMuralla::~CEscalaMuralla() { End(); }

int CEscalaMuralla::Init(int32_t indiceFortaleza, int32_t idMuralla, const TVector3& posicion,
                         float angulo, const char* nombreDefinicion, const char* nombre,
                         CMundo* mundo, const CCivilizacion* civilizacion, bool cargarModelo) {
    // Frees the access of an earlier Init, which would otherwise be lost when a new one is stored.
    End();
    const int resultado =
        CEstructura::Init(posicion, angulo, nombreDefinicion, nombre, mundo, cargarModelo);
    if (resultado != 0) {
        return resultado;
    }
    PonerTipoEstructura(kTipoEstructuraEscala);
    // May be null; EsDerribador then accepts just those who stand on the wall.
    fortaleza = DarMapa() ? DarMapa()->DarFortaleza(indiceFortaleza) : nullptr;
    idTropa = -1;
    indiceCivilizacion = civilizacion ? civilizacion->DarIndice() : -1;
    // Must follow the base Init, because the access is worked out from the ladder's map, position
    // and heading.
    acceso = CrearAcceso(idMuralla);
    // On this failure an access already created stays in acceso and is deleted by End.
    if (!acceso || ReiniciarUsuarios() != 0) {
        return 1;
    }
    for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
        ActualizarVistaJugador(jugador);
    }
    return 0;
}

// The caller owns the result, which is null when out of memory. Its muralla stays null without a
// map, so later uses check it separately from acceso.
TAccesoMuralla* CEscalaMuralla::CrearAcceso(int32_t idMuralla) const {
    auto* nuevo = new (std::nothrow) TAccesoMuralla;
    if (!nuevo) {
        return nullptr;
    }
    nuevo->muralla = DarMapa() ? DarMapa()->BuscarMurallaPorId(idMuralla) : nullptr;
    nuevo->tipo = ACCESO_ESCALA;
    // Nothing to enter at its top; the ladder itself is the structure a passage over it
    // looks up, so that the climbers take it and wait for it in turn.
    nuevo->handle = -1;
    nuevo->extra = DarHandle();
    // For a ladder at (10, 5) with heading 0 the top goes to (10.9, 5) and the foot, its distance
    // being negative, to (9.7, 5) behind the ladder.
    const TVector2D direccion = Direccion(DarAngulo());
    nuevo->PonerPuntosUnitarios(DarPosicion2D().Sumar(direccion.Escalar(kDistanciaArriba)),
                                DarPosicion2D().Sumar(direccion.Escalar(kDistanciaPie)));
    return nuevo;
}

int CEscalaMuralla::ReiniciarUsuarios() { return usuarios.Init(kPasoUsuarios, kPasoUsuarios); }

// The pointer is cleared after the delete, so the destructor may call this again after an explicit
// End.
void CEscalaMuralla::End() {
    delete acceso;
    acceso = nullptr;
    CEstructura::End();
}

void CEscalaMuralla::QuitarDelMapa() {
    if (DarMapa()) {
        DarMapa()->QuitarEnganche(this);
    }
}

// --- the troop on it and its users ---

void CEscalaMuralla::Actualizar() {
    // The ladder is freed when its troop has gone, has no soldiers left, or stands wholly on one
    // level, with nobody left on the other side.
    if (idTropa != -1) {
        CTropa* tropa = BuscarEscalaTropa(idTropa);
        if (!tropa || tropa->DarUnidades().DarNumElementos() == 0 || TodaEnUnNivel(tropa)) {
            PonerTropa(-1);
        }
    }
    CEstructura::Actualizar();
}

// Measures the soldiers against the level of the troop itself; one that differs is enough to say
// no. An empty list would give true.
bool CEscalaMuralla::TodaEnUnNivel(const CTropa* tropa) {
    const bool enMuralla = tropa->EstaEnMuralla();
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->EstaEnMuralla() != enMuralla) {
            return false;
        }
    }
    return true;
}

void CEscalaMuralla::PonerTropa(int32_t id) {
    // A held ladder works on the troop that holds it, to let it go; the incoming id is looked up
    // only when the ladder is free.
    CTropa* tropa = BuscarEscalaTropa(idTropa != -1 ? idTropa : id);
    // Read before idTropa changes: taking a free ladder gives the soldiers its handle as their
    // passage, and releasing it gives them -1.
    const int32_t paso = idTropa == -1 ? DarHandle() : -1;
    for (auto* nodo = tropa ? tropa->DarUnidades().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        CMovimientoUnidad* movimiento = nodo->elemento->DarMovimiento();
        // Dead soldiers and those without a walk keep their passage id untouched.
        if (nodo->elemento->DarVida() > 0 && movimiento) {
            movimiento->PonerIdPaso(paso);
        }
    }
    idTropa = id;
}

// Gives the number of users afterwards; a failed insertion shows only in a count that has not
// grown.
int32_t CEscalaMuralla::AnyadirUsuario(int32_t id) {
    (void)usuarios.Insertar(id, -1);
    return usuarios.DarNumElementos();
}

// True when at least one entry was removed. The order of the list is not kept: taking 4 out of 4,
// 7, 9 leaves 9, 7.
bool CEscalaMuralla::QuitarUsuario(int32_t id, bool todos) {
    bool quitado = false;
    for (int i = 0; i < usuarios.DarNumElementos();) {
        if (usuarios[i] != id) {
            i++;
            continue;
        }
        // The last id fills the hole and is not looked at again in this walk.
        const int ultimo = usuarios.DarNumElementos() - 1;
        usuarios[i] = usuarios[ultimo];
        (void)usuarios.QuitarEn(ultimo);
        quitado = true;
        if (!todos) {
            break;
        }
        i++;
    }
    return quitado;
}

CTropa* CEscalaMuralla::BuscarEscalaTropa(int32_t id) const {
    CEnte* ente = DarMundo() ? DarMundo()->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoTropa() : nullptr;
}

CUnidad* CEscalaMuralla::BuscarUnidad(int32_t id) const {
    CEnte* ente = DarMundo() ? DarMundo()->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoUnidad() : nullptr;
}

// --- where to stand ---

void CEscalaMuralla::DarPosicion(const CEnte* quienPregunta, TVector2D* punto,
                                 int* idMuralla) const {
    // Troops and soldiers get the foot of the ladder, or a place at its top if EsDerribador
    // accepts them. Other askers, a null one included, and calls without a point go to the base
    // class.
    const int32_t tipo = quienPregunta ? quienPregunta->DarTipo() : -1;
    if ((tipo != TIPO_TROPA && tipo != TIPO_UNIDAD) || !punto) {
        CEstructura::DarPosicion(quienPregunta, punto, idMuralla);
        return;
    }
    // Stays -1 for those sent to the foot, which is on the ground; just a place at the top carries
    // the wall's id.
    int32_t id = -1;
    *punto = acceso ? acceso->puntoB : TVector2D{};
    const TVector2D posicion = quienPregunta->DarPosicion2D();
    bool arriba = false;
    if (tipo == TIPO_TROPA) {
        const auto* tropa = static_cast<const CTropa*>(quienPregunta);
        arriba = acceso && EsDerribador(tropa->DarDefUnidad(), tropa->EstaEnMuralla(), posicion);
        if (arriba) {
            *punto = LlevarArriba(acceso->puntoA);
        }
    } else {
        const auto* unidad = static_cast<const CUnidad*>(quienPregunta);
        // Testing acceso first also protects PuntoSoldadoArriba, which uses it without a check.
        arriba = acceso && EsDerribador(unidad->DarDefUnidad(), unidad->EstaEnMuralla(), posicion);
        if (arriba) {
            *punto = PuntoSoldadoArriba(unidad);
        }
    }
    if (arriba && acceso->muralla) {
        id = acceso->muralla->id;
    }
    if (idMuralla) {
        *idMuralla = id;
    }
}

// Two conditions: the type can knock ladders down, and it is on the defended side, either on a
// wall or inside the ladder's own fortress. The test of fortaleza matters, as two null fortresses
// would compare equal.
bool CEscalaMuralla::EsDerribador(const TDefUnidad* tipo, bool enMuralla,
                                  const TVector2D& posicion) const {
    if (!tipo || (tipo->flags & FLAG_DERRIBA_ESCALAS) == 0) {
        return false;
    }
    return enMuralla || (DarMapa() && fortaleza && DarMapa()->DarFortalezaEnPunto(posicion) ==
                                                        fortaleza);
}

// Needs acceso. A soldier without a troop gets the wall point near where it stands. While its
// troop is 0.5 or more from the top, it gets its formation place drawn to the wall; closer in, it
// gets a point 0.5 from the top in the direction of that place.
TVector2D CEscalaMuralla::PuntoSoldadoArriba(const CUnidad* unidad) const {
    const TVector2D arriba = acceso->puntoA;
    const CTropa* tropa = unidad->DarTropa();
    if (!tropa) {
        return LlevarArriba(unidad->DarPosicion2D());
    }
    const TVector2D lugar = tropa->DarPosicionValidaFormacion(unidad->DarFila(), unidad->DarColumna());
    if (tropa->DarPosicion2D().Diferencia(arriba).ModuloCuadrado() >= kCercaArriba2) {
        return LlevarArriba(lugar);
    }
    const TVector2D hacia = lugar.Diferencia(arriba);
    const float largo = std::sqrt(hacia.ModuloCuadrado());
    // With the top at (0, 0) and the place at (3, 4), largo is 5 and the scale 0.1, giving (0.3,
    // 0.4), which is 0.5 away. A place on the top itself has no direction and would divide by
    // zero, so the top is used.
    const TVector2D punto =
        largo < kCoincidencia ? arriba : arriba.Sumar(hacia.Escalar(kSeparacionArriba / largo));
    return LlevarArriba(punto);
}

// The point is passed by value, so DarPuntoCercano moves a copy; without a wall it comes back
// unchanged.
TVector2D CEscalaMuralla::LlevarArriba(TVector2D punto) const {
    if (acceso && acceso->muralla) {
        acceso->muralla->DarPuntoCercano(&punto, acceso->muralla->orientacion);
    }
    return punto;
}

// --- owner ---

CCivilizacion* CEscalaMuralla::DarCivilizacion() const {
    CMundo* mundo = DarMundo();
    if (!mundo || indiceCivilizacion < 0 ||
        indiceCivilizacion >= mundo->DarCivilizaciones().DarNumElementos()) {
        return nullptr;
    }
    return mundo->DarCivilizaciones()[indiceCivilizacion];
}

bool CEscalaMuralla::EsHostilPara(const CCivilizacion* civilizacion) const {
    return civilizacion && !CivilizacionesAliadas(civilizacion, DarCivilizacion());
}

// --- its fall ---

bool CEscalaMuralla::RecibirDanyo(int32_t danyo, int32_t tipoDanyo, const TVector2D& punto) {
    // The base class takes the blow first, and the users are touched only if it reports the ladder
    // destroyed.
    const bool destruida = CEstructura::RecibirDanyo(danyo, tipoDanyo, punto);
    if (destruida) {
        // A dying soldier may leave the list: the count is read anew each time.
        for (int i = 0; i < usuarios.DarNumElementos(); i++) {
            CUnidad* unidad = BuscarUnidad(usuarios[i]);
            if (unidad && unidad->DarComportamiento()) {
                unidad->DarComportamiento()->RecibirDanyo(kGolpeCaida, kTipoDanyoCaida, -1);
            }
        }
        // Comes after the heavy blow and strikes those still listed with exactly the life they
        // have left.
        Derribar();
    }
    return destruida;
}

void CEscalaMuralla::Derribar() {
    if (usuarios.DarNumElementos() == 0) {
        return;
    }
    // The walk goes over a copy because a soldier who dies may be taken off usuarios, which would
    // shift the entries under the loop.
    const std::vector<int32_t> copia(usuarios.DarElementos(),
                                     usuarios.DarElementos() + usuarios.DarNumElementos());
    // One troop is split at most: the troop of the last user that was found and had one. It is
    // kept as a handle because the blows may remove the troop.
    int32_t idUltima = -1;
    for (const int32_t id : copia) {
        CUnidad* unidad = BuscarUnidad(id);
        if (!unidad) {
            continue;
        }
        // The troop is looked up again afterwards: the deaths may have changed it.
        idUltima = unidad->DarTropa() ? unidad->DarTropa()->DarHandle() : idUltima;
        if (unidad->DarComportamiento()) {
            unidad->DarComportamiento()->RecibirDanyo(unidad->DarVida(), kTipoDanyoDerribo, -1);
        }
    }
    (void)ReiniciarUsuarios();
    if (CTropa* tropa = BuscarEscalaTropa(idUltima)) {
        SepararPorNivel(tropa);
    }
}

// The troop keeps the soldiers on its own level; the living ones on the other level go to a new
// troop of the same type and civilization. The struck mark is set first, so it stays even when no
// new troop is made.
void CEscalaMuralla::SepararPorNivel(CTropa* tropa) {
    tropa->PonerFlags(tropa->DarFlags() | kTropaGolpeada);
    const bool enMuralla = tropa->EstaEnMuralla();
    // Gathered beforehand, since QuitarUnidad changes the list that this loop walks.
    std::vector<CUnidad*> otroNivel;
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->DarVida() > 0 && nodo->elemento->EstaEnMuralla() != enMuralla) {
            otroNivel.push_back(nodo->elemento);
        }
    }
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    CMundo* mundo = DarMundo();
    // Leaves the troop whole when nobody is on the other level, or when the type has no standard
    // formation to create the new troop with.
    if (otroNivel.empty() || !tipo || !tipo->formacionEstandar || !mundo) {
        return;
    }
    CTropa* nueva = mundo->CrearTropa(tropa->DarCivilizacion(), otroNivel[0]->DarAngulo(),
                                      otroNivel[0]->DarPosicion3D(), 0, tropa->DarNombreTipo(),
                                      tipo->formacionEstandar->identificador, false);
    if (!nueva) {
        return;
    }
    for (CUnidad* unidad : otroNivel) {
        tropa->QuitarUnidad(unidad);
        // A soldier the new troop refuses goes back to the old one, so that it is not left without
        // a troop.
        if (!nueva->AnyadirUnidad(unidad)) {
            (void)tropa->AnyadirUnidad(unidad);
            continue;
        }
        if (unidad->DarControl()) {
            // Ends what the soldier was doing under its former troop.
            unidad->DarControl()->Parar();
        }
    }
    // On a wall the type's wall formation is tried, on the ground the one the new troop was
    // created with; if it is missing or not permitted, the standard formation takes its place.
    const CDefFormacion* formacion =
        nueva->EstaEnMuralla() ? tipo->DarFormacionMuralla() : nueva->DarFormacion();
    if (!formacion || !nueva->FormacionPermitida(formacion)) {
        formacion = tipo->formacionEstandar;
    }
    nueva->DarControl().PonerFormacion(formacion, false);
}

// --- save ---

int CEscalaMuralla::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    // The old access goes before reading, so that the loaded one does not replace it without its
    // being deleted.
    if (cargando) {
        delete acceso;
        acceso = nullptr;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CEstructura::Serializar(archivo, contexto);
    }
    SerializarRefFortaleza(archivo, contexto, &resultado, &fortaleza, contexto->DarMundo());
    SerializarAccesoPropio(archivo, contexto, &resultado, &acceso);
    if (resultado == 0) {
        resultado = SerializarUsuarios(archivo);
    }
    // Troop and civilization are saved as plain numbers and resolved at each use, so the load
    // order of those objects does not matter here.
    SerializarSiOk32(archivo, contexto, &resultado, &idTropa);
    SerializarSiOk32(archivo, contexto, &resultado, &indiceCivilizacion);
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado != 0 && cargando) {
        // Nothing half read stays behind.
        delete acceso;
        acceso = nullptr;
        usuarios.End();
    }
    return resultado;
}

int CEscalaMuralla::SerializarUsuarios(CArchivo* archivo) {
    int32_t cuenta = usuarios.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    // A count read from the archive is checked against the size of one id before the list is
    // emptied and the loop relies on it.
    if (!archivo->Escribiendo() &&
        (!CuentaLegible(archivo, cuenta, sizeof(int32_t)) || ReiniciarUsuarios() != 0)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; i++) {
        // When loading, the -1 is overwritten by the id read, which goes in at place i and so
        // keeps the saved order.
        int32_t id = archivo->Escribiendo() ? usuarios[i] : -1;
        if (archivo->SerializarEntero32(&id) != 0 ||
            (!archivo->Escribiendo() && usuarios.Insertar(id, i) != 0)) {
            return 1;
        }
    }
    return 0;
}

CEscalaMuralla* BuscarEscalaMuralla(CMundo* mundo, int32_t id) {
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
    // The cast depends on this class code; the id of another kind of structure gives null.
    return estructura && estructura->DarCodigoClase() == kCodigoClaseEscalaMuralla
               ? static_cast<CEscalaMuralla*>(estructura)
               : nullptr;
}
