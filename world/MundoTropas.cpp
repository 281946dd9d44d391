// The world's factories of civilizations and troops, and the destruction of a troop: a troop is
// made of its type with its soldiers (or a machine with its crew), joins its civilization, and
// leaves it again through DestruirTropa, which every destruction of a live troop goes through.
#include <cmath>
#include <cstring>
#include <new>

#include "defs/DefFormacion.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/Obstaculo.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// The kind words of CrearCivilizacion.
constexpr const char* kTipoNeutral = "NEUTRAL";
constexpr const char* kTipoHumana = "HUMANA";

// Soldiers a troop of the type is made with: a count of 0 stays 0; a type without special kind
// has the count brought into the formation's limits.
int32_t UnidadesParaFormacion(const TDefUnidad* tipo, const CDefFormacion* formacion,
                              int32_t numUnidades) {
    if (numUnidades == 0 || tipo->tipoEspecial != -1) {
        return numUnidades;
    }
    if (numUnidades < formacion->minimoUnidades) {
        return formacion->minimoUnidades;
    }
    if (formacion->maximoUnidades > 0 && numUnidades > formacion->maximoUnidades) {
        return formacion->maximoUnidades;
    }
    return numUnidades;
}

// The crew of a named machine position: the unit type its text names, else the first builder of
// the civilization's race; null when there is neither.
const TDefUnidad* DarTipoDotacion(const TPosicionMaquina* posicion, const CCivilizacion* civ) {
    if (const TDefUnidad* nombrado = BuscarDefUnidad(posicion->texto)) {
        return nombrado;
    }
    const TDefRaza* raza = civ->DarRaza();
    for (int i = 0; raza && i < raza->genera.DarNumElementos(); i++) {
        if ((raza->genera[i]->flags & FLAG_PUEDE_CONSTRUIR) != 0) {
            return raza->genera[i];
        }
    }
    return nullptr;
}

}  // namespace

CCivilizacion* CMundo::CrearCivilizacion(const char* nombre, const char* raza, int32_t color,
                                         const char* tipo) {
    CCivilizacion* civilizacion = NuevaCivilizacion(nombre);
    if (!civilizacion) {
        return nullptr;
    }
    if (TDefRaza* definicion = raza ? BuscarDefRaza(raza) : nullptr) {
        civilizacion->PonerRaza(definicion);
    }
    civilizacion->PonerIndiceColor(color);
    civilizacion->PonerNeutral(tipo && std::strcmp(tipo, kTipoNeutral) == 0);
    civilizacion->PonerHumana(tipo && std::strcmp(tipo, kTipoHumana) == 0);
    if (!AnyadirCivilizacion(civilizacion)) {
        delete civilizacion;
        return nullptr;
    }
    AnyadirJugadorDeCivilizacion(civilizacion);
    return civilizacion;
}

CTropa* CMundo::CrearTropa(CCivilizacion* civilizacion, float orientacion,
                           const TVector3& posicion, int32_t numUnidades, const char* tipo,
                           const char* formacion, bool tripulacion) {
    const CDefFormacion* defFormacion = formacion ? BuscarDefFormacion(formacion) : nullptr;
    if (!defFormacion) {
        return nullptr;
    }
    auto* tropa = new (std::nothrow) CTropa;
    if (!tropa) {
        return nullptr;
    }
    if (tropa->Init(orientacion, tipo, posicion, &mapa, this) != 0) {
        delete tropa;
        return nullptr;
    }
    if (civilizacion && !civilizacion->AnyadirTropa(tropa)) {
        delete tropa;
        return nullptr;
    }
    const bool dotada = tripulacion && civilizacion && tropa->DarDefUnidad()->tipoEspecial != -1;
    const int resultado =
        dotada ? CrearDotacion(tropa)
               : CrearUnidadesTropa(tropa, tropa->DarDefUnidad(),
                                    UnidadesParaFormacion(tropa->DarDefUnidad(), defFormacion,
                                                          numUnidades));
    if (resultado != 0) {
        // Through the world, so the civilization drops it and its troop points.
        DestruirTropa(tropa);
        return nullptr;
    }
    tropa->CambiarFormacion(defFormacion);
    tropa->DarControl().ColocarUnidades();
    for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        if (CCuerpoUnidad* cuerpo = it.DarElemento()->DarCuerpo()) {
            cuerpo->SincronizarPosicion();
        }
    }
    tropa->PonerDefFormacion(tropa->DarFormacion());
    if ((tropa->DarDefUnidad()->flags & FLAG_ESQUIVABLE) != 0) {
        HacerObstaculoEspecial(tropa);
    }
    return tropa;
}

int CMundo::CrearUnidadesTropa(CTropa* tropa, const TDefUnidad* tipo, int32_t numUnidades) {
    for (int32_t i = 0; i < numUnidades; i++) {
        if (!CrearUnidadEnTropa(tropa, tipo)) {
            return 1;
        }
    }
    return 0;
}

CUnidad* CMundo::CrearUnidadEnTropa(CTropa* tropa, const TDefUnidad* tipo) {
    auto* unidad = new (std::nothrow) CUnidad;
    if (!unidad) {
        return nullptr;
    }
    if (unidad->Init(tipo->tipo, tropa->DarPosicion3D(), tropa->DarAngulo(), this) != 0 ||
        !tropa->AnyadirUnidad(unidad)) {
        delete unidad;
        return nullptr;
    }
    // An explorer brings its wolf to its side: it stands at its heel from the start. Should it
    // fail, the first release makes it.
    (void)unidad->TraerLobo();
    return unidad;
}

// A machine of a civilization: the machine, then one crew soldier for each named position of its
// standard formation.
int CMundo::CrearDotacion(CTropa* tropa) {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    const CDefFormacion* estandar = tipo->formacionEstandar;
    tropa->PonerDefFormacion(estandar);
    if (!CrearUnidadEnTropa(tropa, tipo)) {
        return 1;
    }
    if (!estandar || !tipo->TienePosicionesMaquina()) {
        return 0;
    }
    int16_t puesto = 0;
    for (int fila = 0; fila < estandar->numFilasMaquina; fila++) {
        const CFilaPosicionesMaquina& posiciones = estandar->filasMaquina[fila];
        for (int i = 0; i < posiciones.DarNumElementos(); i++, puesto++) {
            const TDefUnidad* dotacion = DarTipoDotacion(posiciones[i], tropa->DarCivilizacion());
            if (!dotacion) {
                continue;
            }
            CUnidad* unidad = CrearUnidadEnTropa(tropa, dotacion);
            if (!unidad) {
                return 1;
            }
            unidad->PonerPosicionDotacion(puesto);
            tropa->PonerTipoTripulacion(dotacion);
        }
    }
    return 0;
}

// An avoidable troop type's special soldier stands in the way of others as a box.
void CMundo::HacerObstaculoEspecial(CTropa* tropa) {
    const int32_t ids[] = {tropa->DarIdMaquina(), tropa->DarIdCenturion(), tropa->DarIdMedico()};
    CUnidad* unidad = nullptr;
    for (int32_t id : ids) {
        CEnte* ente = id != -1 ? tablaEntes.BuscarHandle(id) : nullptr;
        unidad = ente ? ente->ComoUnidad() : nullptr;
        if (unidad) {
            break;
        }
    }
    auto* obstaculo = unidad ? new (std::nothrow) CObstaculo : nullptr;
    if (!obstaculo) {
        return;
    }
    const TDefUnidad* def = unidad->DarDefUnidad();
    obstaculo->tipo = OBSTACULO_CAJA;
    obstaculo->centro = unidad->DarPosicion2D();
    obstaculo->mitadX = def->radioRodeoX;
    obstaculo->mitadZ = def->radioRodeoY;
    obstaculo->radio = std::sqrt(def->radioRodeoX * def->radioRodeoX +
                                 def->radioRodeoY * def->radioRodeoY);
    obstaculo->angulo = unidad->DarAngulo();
    obstaculo->duenyo = unidad->DarHandle();
    obstaculo->id = tablaObstaculos.DarSiguienteId();
    obstaculo->PonerTablaEntes(&tablaEntes);
    if (tablaObstaculos.Insertar(obstaculo->id, obstaculo) != 0) {
        delete obstaculo;
        return;
    }
    if (AnyadirObstaculo(obstaculo) < 0) {
        QuitarObstaculo(obstaculo->id);
        return;
    }
    unidad->PonerIdObstaculo(obstaculo->id);
}

void CMundo::DestruirTropa(CTropa* tropa) {
    if (!tropa) {
        return;
    }
    if (CCivilizacion* civilizacion = tropa->DarCivilizacion()) {
        // Soldiers that go with their troop give their unit points and list places back, as
        // those that leave it one by one do.
        for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado();
             it.Siguiente()) {
            civilizacion->OlvidarUnidad(tropa->DarHandle(), it.DarElemento());
        }
        civilizacion->QuitarTropa(tropa);
    }
    mapa.QuitarTropaDeSector(tropa->DarHandle(), tropa->DarPosicion2D());
    delete tropa;
    IInterfazJuego* interfaz = modoJuego ? modoJuego->DarInterfaz() : nullptr;
    if (interfaz) {
        interfaz->RefrescarSeleccion();
    }
}
