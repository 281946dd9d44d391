// Mirage troops: copies of a troop made by ESPEJISMO_MANEJABLE that follow it within the
// ability's range and vanish in smoke.
#include <cmath>
#include <new>

#include "combat/ComportamientoUnidad.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "movement/presentation/DepuracionTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Two points closer than this are the same.
constexpr float kMismoPunto = 1e-6f;

const TDefHabilidad* Espejismo() {
    return BuscarDefHabilidad(NombreInterno("ESPEJISMO_MANEJABLE"));
}

}  // namespace

// Copies this troop as a weaponless-looking troop of the given unit type and returns its handle,
// or -1 when there is no world, no standard formation for the type, or the copy cannot be filled.
// A null point puts the copy just ahead of this troop.
int32_t CTropa::CrearEspejismo(const char* tipoUnidad, const TVector2D* punto) {
    CMundo* mundo = DarMundo();
    const TDefUnidad* def = BuscarDefUnidad(tipoUnidad);
    const CDefFormacion* estandar = def ? def->formacionEstandar : nullptr;
    if (!mundo || !estandar) {
        return -1;
    }
    TVector3 posicion = punto ? CrearVector3(punto->x, 0.0f, punto->z) : DarPosicion3D();
    const TVector3 referencia = DarPosicion3D();
    // A copy on this troop's own spot is moved along the facing by one formation depth, so the two
    // do not start on top of each other. At angle 0 with a depth of 4, a troop at (10, 7) gets its
    // copy at (14, 7).
    if (posicion.x == referencia.x && posicion.z == referencia.z) {
        posicion.x += std::cos(DarAngulo()) * fondoFormacion;
        posicion.z += std::sin(DarAngulo()) * fondoFormacion;
    }
    CTropa* espejismo = mundo->CrearTropa(civilizacion, DarAngulo(), posicion, 0, tipoUnidad,
                                          estandar->identificador, false);
    if (!espejismo) {
        return -1;
    }
    // A copy that could not take its soldiers is destroyed through the world again, so the caller
    // gets either a usable handle or -1.
    if (CrearUnidadesEspejismo(espejismo, estandar->maximoUnidades, posicion) != 0) {
        mundo->DestruirTropa(espejismo);
        return -1;
    }
    espejismo->CambiarFormacion(estandar);
    espejismo->DarControl().Formar(false);
    espejismo->flags |= FLAG_TROPA_MOVER_OCUPADA;
    // Tying the copy to this troop comes last: it stores this troop's handle, from which
    // DarPosicionEspejismo later finds the source.
    espejismo->PonerEspejismo(DarHandle(), FLAG_TROPA_ESPEJISMO);
    return espejismo->DarHandle();
}

// So many soldiers of the mirage's type join it at the point; one that cannot start is left
// out. 1 when one cannot join.
int CTropa::CrearUnidadesEspejismo(CTropa* espejismo, int32_t cuantas, const TVector3& punto) {
    const char* nombre = espejismo->tipo ? espejismo->tipo->tipo : nullptr;
    for (int32_t i = 0; i < cuantas; i++) {
        auto* unidad = new (std::nothrow) CUnidad;
        if (!unidad) {
            return 1;
        }
        // A soldier that fails to start was not yet in the troop, so it is deleted here and the
        // loop goes on; the mirage then ends up with fewer soldiers than asked.
        if (unidad->Init(nombre, punto, espejismo->DarAngulo(), DarMundo()) != 0) {
            delete unidad;
            continue;
        }
        // Until the troop accepts the soldier this function owns it, hence the delete on refusal.
        // Soldiers that joined in earlier passes stay in the troop.
        if (!espejismo->AnyadirUnidad(unidad)) {
            delete unidad;
            return 1;
        }
    }
    return 0;
}

// The bits are added to the flags already set, and the handle replaces the former source.
void CTropa::PonerEspejismo(int32_t idFuente, uint32_t bits) {
    flags |= bits;
    idEspejismo = idFuente;
}

void CTropa::DisiparEspejismo() {
    // The smoke is the world's effects service, which headless runs do not have.
    EliminarUnidades();
}

// The list holds handles, not pointers, so a mirage that is already gone resolves to null and is
// passed over.
void CTropa::DisiparEspejismos() {
    for (CIteradorLista<int32_t> it(&espejismos); !it.Terminado(); it.Siguiente()) {
        CEnte* ente = BuscarEnte(it.DarElemento());
        if (CTropa* espejismo = ente ? ente->ComoTropa() : nullptr) {
            espejismo->DisiparEspejismo();
        }
    }
}

// Empties the troop in two steps: the centurion and the medic first die through the combat code,
// then whoever is left is unlinked and destroyed.
void CTropa::EliminarUnidades() {
    for (int32_t clase : {UNIDAD_CENTURION, UNIDAD_MEDICO}) {
        CUnidad* especial = DarUnidadEspecial(clase);
        if (especial && especial->DarComportamiento()) {
            // Damage equal to the soldier's whole remaining life, dealt while it still belongs to
            // the troop.
            especial->DarComportamiento()->RecibirDanyo(especial->DarVida(), 0, -1);
        }
    }
    CMundo* mundo = DarMundo();
    // The head is read anew on each pass because QuitarUnidad changes the list; a saved next node
    // could be stale. The loop ends only if QuitarUnidad really takes the soldier out.
    while (CLista<CUnidad*>::TNodo* nodo = unidades.DarCabeza()) {
        CUnidad* unidad = nodo->elemento;
        QuitarUnidad(unidad);
        // The soldier is out of the list by now, so this is the last place that can release it:
        // through the world if there is one, directly if not.
        if (mundo) {
            mundo->DestruirUnidad(unidad);
        } else {
            delete unidad;
        }
    }
}

void CTropa::CompletarEspejismos() {
    for (CIteradorLista<int32_t> it(&espejismos); !it.Terminado(); it.Siguiente()) {
        CEnte* ente = BuscarEnte(it.DarElemento());
        CTropa* espejismo = ente ? ente->ComoTropa() : nullptr;
        if (!espejismo) {
            continue;
        }
        // The source's head count sets the goal: with 40 soldiers here and 34 in the mirage, 6 are
        // made. A zero or negative result makes none, as the loop in CrearUnidadesEspejismo does
        // not run.
        const int32_t faltan = unidades.DarNumElementos() - espejismo->unidades.DarNumElementos();
        (void)CrearUnidadesEspejismo(espejismo, faltan, espejismo->DarPosicion3D());
        // The formation is set again to the one it already has, after the soldiers joined, so that
        // it is applied to the new number.
        espejismo->CambiarFormacion(espejismo->formacion);
    }
}

// Puts the point on the circle of the ability's range round the source, in the direction in which
// the mirage now stands. With the source at (0, 0), the mirage at (3, 4) and a range of 10, the
// distance is 5 and the point is (6, 8).
void CTropa::DarPosicionEspejismo(TVector3* punto, const CTropa* fuente) const {
    if (!fuente) {
        CEnte* ente = BuscarEnte(idEspejismo);
        fuente = ente ? ente->ComoTropa() : nullptr;
    }
    // With no source left the mirage keeps its own place, taken from the debug body when it has
    // one.
    if (!fuente) {
        *punto = cuerpoDepuracion ? cuerpoDepuracion->DarPosicion() : DarPosicion3D();
        return;
    }
    const TDefHabilidad* habilidad = Espejismo();
    const float rango = habilidad ? habilidad->rangoMovimiento : 0.0f;
    const TVector2D desde = fuente->DarPosicion2D();
    const TVector2D hacia = DarPosicion2D();
    const float dx = hacia.x - desde.x;
    const float dz = hacia.z - desde.z;
    const float distancia = std::sqrt(dx * dx + dz * dz);
    TVector2D destino = desde;
    // Two troops on the same spot give no direction and would divide by almost zero; the source's
    // own point is used then.
    if (distancia > kMismoPunto) {
        destino = CrearVector2D(desde.x + dx / distancia * rango, desde.z + dz / distancia * rango);
    }
    const CMundo* mundo = DarMundo();
    // A terrain without a height grid counts as flat at height 0.
    const float altura =
        mundo && mundo->DarAlturasTerreno().DarAncho() > 0
            ? mundo->DarAlturasTerreno().DarAltura(destino.x, destino.z)
            : 0.0f;
    *punto = CrearVector3(destino.x, altura, destino.z);
}

// Shortens the way from this troop to the point to the ability's range, then tells whether the
// result can be walked on. Unlike DarPosicionEspejismo it leaves nearer points alone. From (5, 0)
// with a range of 10, (25, 0) becomes (15, 0) and (9, 0) stays.
void CTropa::LimitarPuntoEspejismo(TVector2D* salida, const TVector2D& punto,
                                   const TDefHabilidad* habilidad, bool* transitable) const {
    const TVector2D aqui = DarPosicion2D();
    const float dx = punto.x - aqui.x;
    const float dz = punto.z - aqui.z;
    const float distancia = std::sqrt(dx * dx + dz * dz);
    // Without an ability the range is 0, which brings the result back to the troop's own position.
    const float rango = habilidad ? habilidad->rangoMovimiento : 0.0f;
    *salida = punto;
    if (distancia > rango && distancia > 0.0f) {
        *salida = CrearVector2D(aqui.x + dx / distancia * rango, aqui.z + dz / distancia * rango);
    }
    // The tile and terrain masks come from the movement, so a troop without a map or a movement
    // reports the point as not walkable.
    const CMapaLogico* mapa = DarMapa();
    *transitable = mapa && movimiento &&
                   mapa->EsPuntoTransitable(*salida, movimiento->DarMascaraCasillas(),
                                            movimiento->DarMascaraTerrenos(), true);
}
