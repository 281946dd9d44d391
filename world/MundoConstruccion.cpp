// What a finished scaffold leaves in its place: a machine troop manned by its builders, or a
// bridge, a garrison or a defence tower, each with its path obstacle.
#include <cmath>
#include <cstring>
#include <new>

#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/DefTipoTerreno.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "structures/Andamio.h"
#include "structures/Guarnicion.h"
#include "structures/Puente.h"
#include "structures/TorreDefensa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Room of the name the new structure carries, with its terminator.
constexpr int kLongitudNombreConstruccion = 256;

// An oriented box that stands for the new entity on the paths.
CObstaculo* NuevoObstaculo(int32_t tipo, const TVector2D& centro, float radio, float mitadX,
                           float mitadZ, float angulo, int32_t duenyo) {
    // Running out of memory gives null instead of an exception, and RegistrarObstaculoNuevo turns
    // that null into -1.
    auto* obstaculo = new (std::nothrow) CObstaculo;
    if (!obstaculo) {
        return nullptr;
    }
    obstaculo->tipo = tipo;
    obstaculo->centro = centro;
    obstaculo->radio = radio;
    obstaculo->mitadX = mitadX;
    obstaculo->mitadZ = mitadZ;
    obstaculo->angulo = angulo;
    obstaculo->duenyo = duenyo;
    return obstaculo;
}

// The new structure's obstacle: a box with the radius of its two half sizes, or, for a defence
// tower lacking one, a circle of the definition's radius.
CObstaculo* ObstaculoEstructura(const CEstructura* estructura, const TDefEstructura* definicion) {
    const float x = definicion->anchoRodeoX;
    const float z = definicion->anchoRodeoY;
    // Both half sizes must be set for the box's radius to come from them: 3 and 4 give the square
    // root of 25, which is 5.
    const bool caja = x != 0.0f && z != 0.0f;
    const bool torre = definicion->tipo == NombreInterno("TORRE_DEFENSA");
    // A structure other than a tower stays a box even when a half size is 0, and then takes its
    // radius from anchoRodeo.
    return NuevoObstaculo(caja || !torre ? OBSTACULO_CAJA : OBSTACULO_CIRCULO,
                          estructura->DarCentro(),
                          caja ? std::sqrt(x * x + z * z) : definicion->anchoRodeo, x, z,
                          estructura->DarAngulo(), estructura->DarHandle());
}

// Answers null when memory runs out. Callers test for it and may still delete the result, since
// deleting null does nothing.
template <class T>
T* Nueva() {
    return new (std::nothrow) T;
}

}  // namespace

// Takes the obstacle over in every case and answers its id, or -1 if it could not be registered.
// The caller must not use the pointer afterwards, as it may have been deleted.
int32_t CMundo::RegistrarObstaculoNuevo(CObstaculo* obstaculo) {
    if (!obstaculo) {
        return -1;
    }
    // The id has to be set before the insertion, which files the obstacle under it.
    obstaculo->id = tablaObstaculos.DarSiguienteId();
    obstaculo->PonerTablaEntes(&tablaEntes);
    if (tablaObstaculos.Insertar(obstaculo->id, obstaculo) != 0) {
        // The table refused the obstacle, so nothing else holds it and it is deleted directly.
        delete obstaculo;
        return -1;
    }
    // The table holds the obstacle by now, so a failure is undone through its id; a plain delete
    // would leave the table pointing at freed memory.
    if (AnyadirObstaculo(obstaculo) < 0) {
        QuitarObstaculo(obstaculo->id);
        return -1;
    }
    return obstaculo->id;
}

// Answers 0 once something stands in the scaffold's place, and 1 for a structure that is no
// scaffold or when nothing could be made. A machine troop that fails to start passes on its own
// code.
int CMundo::CrearConstruccion(const char* nombre, CEstructura* andamio) {
    auto* obra = andamio && andamio->EsAndamio() ? static_cast<CAndamio*>(andamio) : nullptr;
    if (!obra) {
        return 1;
    }
    CEnte* creado = nullptr;
    // A machine's type comes from the scaffold, so nombre plays no part in this branch.
    if (obra->DarTipoObjetivo() == kObjetivoMaquina) {
        const int resultado = CrearMaquinaConstruida(obra, &creado);
        if (resultado != 0) {
            return resultado;
        }
    } else {
        creado = CrearEstructuraConstruida(nombre, obra);
    }
    if (!creado) {
        return 1;
    }
    AvisarConstruccion(obra->DarCivilizacion(), creado);
    // A scaffold the player had picked out hands its pick on to what it became.
    IInterfazJuego* interfaz = modoJuego ? modoJuego->DarInterfaz() : nullptr;
    if (interfaz && (obra->DarPresentacion() & kPresentacionResaltada) != 0) {
        interfaz->SeleccionarEnte(creado, true);
    }
    return 0;
}

int CMundo::CrearMaquinaConstruida(CAndamio* andamio, CEnte** creado) {
    const TDefUnidad* tipo = andamio->DarObjetivoMaquina();
    auto* unidad = Nueva<CUnidad>();
    auto* tropa = Nueva<CTropa>();
    const TVector3 punto = andamio->DarPosicion3D();
    const float angulo = andamio->DarAngulo();
    // The tests stop at the first failure, so the unit is started only when the type and both
    // objects exist. Either pointer may be null in the deletes that follow.
    if (!tipo || !unidad || !tropa || unidad->Init(tipo->tipo, punto, angulo, this) != 0) {
        delete unidad;
        delete tropa;
        return 1;
    }
    // Any failure of the troop's start leaves nothing half made behind, and is answered.
    const int resultado = tropa->Init(angulo, tipo->tipo, punto, &mapa, this);
    if (resultado != 0) {
        delete unidad;
        delete tropa;
        return resultado;
    }
    CCivilizacion* civilizacion = andamio->DarCivilizacion();
    // The civilization did not take the troop, so unit and troop are still held here alone and are
    // deleted directly. A scaffold without a civilization skips this and leaves the troop without
    // one.
    if (civilizacion && !civilizacion->AnyadirTropa(tropa)) {
        delete unidad;
        delete tropa;
        return 1;
    }
    tropa->PonerCivilizacion(civilizacion);
    // The civilization may list the troop by now, so it goes through DestruirTropa and not a
    // delete. The unit did not join it and has to be deleted separately.
    if (!tropa->AnyadirUnidad(unidad)) {
        delete unidad;
        DestruirTropa(tropa);
        return 1;
    }
    // The formation is chosen after the unit has joined, so that there is a member to place.
    tropa->CambiarFormacion(tipo->formacionEstandar);
    tropa->DarControl().Formar(false);
    if ((tipo->flags & FLAG_ESQUIVABLE) != 0) {
        const TVector2D centro = unidad->DarCentroRodeo();
        // A failed registration stores -1, and the machine then stands without an obstacle; the
        // construction still succeeds.
        unidad->PonerIdObstaculo(RegistrarObstaculoNuevo(
            NuevoObstaculo(OBSTACULO_CAJA, centro, tipo->anchoRodeo, tipo->radioRodeoX,
                           tipo->radioRodeoY,
                           unidad->DarAngulo(), unidad->DarHandle())));
    }
    unidad->PonerVisible(true);
    // The builder leaves the site, which keeps no other claim on it, and mans the machine.
    if (CTropa* constructora = andamio->DarTropaConstructora()) {
        andamio->QuitarTropa(constructora->DarHandle());
        (void)constructora->Tripular(tropa);
    }
    *creado = tropa;
    // The result is written only on this path, so after any failure the caller's pointer keeps the
    // null it began with.
    return 0;
}

// Picks the kind of structure from its name or its definition, then ties it to the scaffold. A
// type that is none of the three gives null, which CrearConstruccion answers with 1.
CEnte* CMundo::CrearEstructuraConstruida(const char* nombre, CAndamio* andamio) {
    const TDefEstructura* definicion = nombre ? BuscarDefEstructura(nombre) : nullptr;
    char nombreNuevo[kLongitudNombreConstruccion] = {};
    andamio->DarNombreEstructura(nombreNuevo, sizeof nombreNuevo);
    const TVector3 punto = andamio->DarPosicion3D();
    const float angulo = andamio->DarAngulo();
    CEstructura* estructura = nullptr;
    const char* tipoPuente = configTerreno ? configTerreno->tipoPuente : "";
    // The bridge is told by the terrain's configured type name, whatever the case of its letters,
    // and before any definition is asked for, so it can be built even if none was found.
    if (nombre && CompararSinMayusculas(nombre, tipoPuente) == 0) {
        estructura = CrearPuenteConstruido(nombre, nombreNuevo, punto, angulo);
    } else if (definicion && definicion->tipo == NombreInterno("GUARNICION")) {
        estructura = CrearGuarnicionConstruida(nombre, nombreNuevo, andamio);
    } else if (definicion && definicion->tipo == NombreInterno("TORRE_DEFENSA")) {
        estructura = CrearTorreConstruida(nombre, nombreNuevo, punto, angulo);
    }
    if (!estructura) {
        return nullptr;
    }
    andamio->PonerEstructuraConstruida(estructura->DarHandle());
    // The definition is asked of the structure itself, because the one looked up above may be null
    // for a bridge.
    const TDefEstructura* suya = estructura->DarDefEstructura();
    if (suya && (suya->flags & FLAG_ESQUIVABLE_ESTRUCTURA) != 0) {
        estructura->PonerIdObstaculo(RegistrarObstaculoNuevo(ObstaculoEstructura(estructura, suya)));
    }
    // The link is kept both ways: the scaffold was given the new structure's handle above, and the
    // structure now gets the scaffold's.
    estructura->PonerIdAndamioReemplazado(andamio->DarHandle());
    return estructura;
}

CEstructura* CMundo::CrearPuenteConstruido(const char* nombre, const char* nombreNuevo,
                                           const TVector3& punto, float angulo) {
    auto* puente = Nueva<CPuente>();
    // The bridge goes to the map only after its start succeeded. If either step fails, the map
    // does not have it and it is deleted here.
    if (!puente || puente->Init(punto, angulo, nombre, nombreNuevo, this, true) != 0 ||
        mapa.AnyadirPuente(puente) < 0) {
        delete puente;
        return nullptr;
    }
    puente->PonerNombre(nombreNuevo);
    return puente;
}

CEstructura* CMundo::CrearGuarnicionConstruida(const char* nombre, char* nombreNuevo,
                                               CAndamio* andamio) {
    CEstructura* pueblo = andamio->DarEstructuraAsociada();
    // A garrison carries the name of the village it belongs to, so the name the scaffold gave is
    // overwritten, cut to the buffer's 256 places if need be.
    CopiarTextoCortado(nombreNuevo, kLongitudNombreConstruccion,
                       pueblo && pueblo->DarNombre() ? pueblo->DarNombre() : "");
    // The owner is the builders' civilization, not the scaffold's; with no builders left, the
    // garrison starts with none.
    const CTropa* constructora = andamio->DarTropaConstructora();
    auto* guarnicion = Nueva<CGuarnicion>();
    if (!guarnicion ||
        guarnicion->Init(andamio->DarPosicion3D(), andamio->DarAngulo(), nombre, nombreNuevo,
                         this, pueblo, constructora ? constructora->DarCivilizacion() : nullptr) !=
            0 ||
        mapa.AnyadirEstructuraPropia(guarnicion) < 0) {
        delete guarnicion;
        // On failure the village's link is set to -1, so that it cannot keep the handle of a
        // garrison just deleted.
        if (pueblo) {
            pueblo->PonerIdEnlazada(-1);
        }
        return nullptr;
    }
    if (pueblo) {
        pueblo->PonerIdEnlazada(guarnicion->DarHandle());
    }
    return guarnicion;
}

CEstructura* CMundo::CrearTorreConstruida(const char* nombre, const char* nombreNuevo,
                                          const TVector3& punto, float angulo) {
    auto* torre = Nueva<CTorreDefensa>();
    // As with the bridge, the map receives the tower only once it has started, and a failure of
    // either step deletes it.
    if (!torre || torre->Init(punto, angulo, nombre, nombreNuevo, this, true) != 0 ||
        mapa.AnyadirTorreDefensa(torre) < 0) {
        delete torre;
        return nullptr;
    }
    return torre;
}
