#pragma once
// The scenery's graphic objects by id. Game objects keep a 32-bit handle of slot and generation
// (never 0 nor -1): a handle of a destroyed object, or one this registry never gave, finds
// nothing, so a late or doubled release cannot reach another object. Ordinary objects and fixed
// ones (kind 2, whose meshes sit in world space) are kept in two lists in creation order, the
// order they are drawn in; the registry owns them.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class CModelo;
class CObjetoGrafico;
class CPoolMemoria;

// The creation kind of an object whose model places its rigid meshes in world space.
constexpr int32_t kObjetoGraficoFijo = 2;

class CRegistroObjetosGraficos {
public:
    CRegistroObjetosGraficos();
    ~CRegistroObjetosGraficos();
    CRegistroObjetosGraficos(const CRegistroObjetosGraficos&) = delete;
    CRegistroObjetosGraficos& operator=(const CRegistroObjetosGraficos&) = delete;

    // A new object showing the model, bones from the arena (null: its own). 0 with its id, 1
    // when no handle is left (the id is then not written).
    [[nodiscard]] int32_t Crear(CModelo* modelo, CPoolMemoria* arena, int32_t tipo, int32_t* id);
    // The object of a handle; null for a stale or foreign one.
    CObjetoGrafico* Dar(int32_t id) const;
    // Frees the object of a handle: the new count of its list, or 0 when the handle names none.
    int32_t Destruir(int32_t id);
    // Frees every object.
    void Vaciar();

    const std::list<CObjetoGrafico*>& DarDinamicos() const { return dinamicos; }
    const std::list<CObjetoGrafico*>& DarFijos() const { return fijos; }

private:
    struct THueco {
        std::unique_ptr<CObjetoGrafico> objeto;
        uint32_t generacion = 0;
        bool fijo = false;
        std::list<CObjetoGrafico*>::iterator enLista;
    };

    // The slot of a live handle, or -1.
    int32_t Buscar(int32_t id) const;
    int32_t ReservarHueco();

    std::vector<THueco> huecos;
    std::vector<int32_t> huecosLibres;
    std::list<CObjetoGrafico*> dinamicos;
    std::list<CObjetoGrafico*> fijos;
};
