#pragma once
// The world of a mission, as far as the logic map and the entities need it so far: the embedded
// logic map, the entity table with the named entities, the visit mark, the obstacle table, the
// tracked handles and the debug word. The mission loading, the tick and the save form come with the world's own work.
#include <cstdint>

#include "base/Lista.h"
#include "base/TablaHash.h"
#include "base/TablaHashEnteros.h"
#include "map/MapaLogico.h"
#include "world/TablaEntes.h"

class CEnte;
class CObstaculo;

constexpr int kCubetasEntesConNombre = 100;

class CMundo {
public:
    using TNodoEnte = CLista<CEnte*>::TNodo;

    CMundo() = default;
    CMundo(const CMundo&) = delete;
    CMundo& operator=(const CMundo&) = delete;

    // Re-creates the entity table and the name registry for a new mission. Returns 0, or 1 when
    // out of memory.
    int Reiniciar() {
        entesConNombre.Init();
        tablaObstaculos.Init();
        marcaVisita = 1;
        if (nombresEntes.Init(kCubetasEntesConNombre) != 0) {
            return 1;
        }
        return tablaEntes.Init();
    }

    // Fresh registration (fresca) gives the entity a new id; otherwise the saved id is put back.
    int32_t RegistrarEnte(CEnte* ente, bool fresca, int32_t id) {
        return fresca ? tablaEntes.RegistrarNuevo(ente) : tablaEntes.RegistrarConId(ente, id);
    }

    CMapaLogico& DarMapa() { return mapa; }
    CTablaEntes& DarTablaEntes() { return tablaEntes; }
    const CTablaEntes& DarTablaEntes() const { return tablaEntes; }
    CLista<CEnte*>& DarEntesConNombre() { return entesConNombre; }
    CTablaHash<TNodoEnte*>& DarNombresEntes() { return nombresEntes; }
    // Obstacles by obstacle id.
    CTablaHashEnteros<CObstaculo*>& DarTablaObstaculos() { return tablaObstaculos; }
    CObstaculo* BuscarObstaculo(int32_t id) const {
        return id < 0 ? nullptr : tablaObstaculos.Buscar(static_cast<uintptr_t>(id));
    }
    // Entity handles the world follows (the carriers of ladders among them), in the order given.
    CLista<int32_t>& DarHandlesSeguidos() { return handlesSeguidos; }
    // Removes the first occurrence of the handle; false when it is not there.
    bool QuitarHandle(int32_t handle) {
        CLista<int32_t>::TNodo* nodo = handlesSeguidos.Buscar(handle);
        if (!nodo) {
            return false;
        }
        handlesSeguidos.QuitarNodo(nodo);
        return true;
    }
    uint32_t DarMarcaVisita() const { return marcaVisita; }
    void NuevaMarcaVisita() { marcaVisita++; }
    uint32_t DarPalabraDepuracion() const { return palabraDepuracion; }
    void PonerPalabraDepuracion(uint32_t palabra) { palabraDepuracion = palabra; }

private:
    // The map comes last: it is destroyed first, and the structures it owns leave the entity
    // table and the name registry as they go.
    CTablaEntes tablaEntes;
    CLista<CEnte*> entesConNombre;
    CTablaHash<TNodoEnte*> nombresEntes;
    CTablaHashEnteros<CObstaculo*> tablaObstaculos;
    CLista<int32_t> handlesSeguidos;
    CMapaLogico mapa;
    uint32_t marcaVisita = 1;
    uint32_t palabraDepuracion = 0;
};
