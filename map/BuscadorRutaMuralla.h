#pragma once
// Routes of troops on fortress walls: from a wall section to another over the walkway ends and
// through the accesses (stairs, ladders, docked siege towers), or down to the ground near a goal.
// It reads the fortress model only, and the cells only to judge where a way down lands.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"

class CMapaLogico;
class CMuralla;
class CSegmentoMuralla;
struct TAccesoMuralla;

// One step of a wall route.
struct TPasoRutaMuralla {
    CMuralla* desde = nullptr;
    CMuralla* hasta = nullptr;          // none: down to the ground
    TAccesoMuralla* acceso = nullptr;   // none: over a walkway end
    TVector2D punto;                    // where the step leaves its section
};

using CListaPasosMuralla = CLista<TPasoRutaMuralla>;

class CBuscadorRutaMuralla {
public:
    CBuscadorRutaMuralla() = default;
    ~CBuscadorRutaMuralla() { End(); }
    CBuscadorRutaMuralla(const CBuscadorRutaMuralla&) = delete;
    CBuscadorRutaMuralla& operator=(const CBuscadorRutaMuralla&) = delete;

    // Binds the map and empties the search. Returns 0.
    int Init(const CMapaLogico* mapa);
    void End();

    // A breadth-first route from the start section to the target section, or, without a target,
    // down the usable way whose landing lies nearest the goal point. True when found; the steps
    // then fill the list (emptied first) in walking order.
    bool Buscar(CMuralla* inicio, CMuralla* objetivo, const TVector2D& meta,
                CListaPasosMuralla* salida);

private:
    TPasoRutaMuralla* NuevoPaso(CMuralla* desde, CMuralla* hasta, TAccesoMuralla* acceso);
    void LiberarPasos();
    bool Expandir();
    // The step that reached the target goes to the closed list; the search is found.
    void Encontrar(TPasoRutaMuralla* paso);
    void ExpandirAccesos(const TPasoRutaMuralla* paso, CMuralla* seccion);
    void ExpandirSegmentos(const TPasoRutaMuralla* paso, CMuralla* seccion);
    void ConsiderarBajada(TPasoRutaMuralla* paso);
    bool BajadaUsable(const TAccesoMuralla* acceso) const;
    uint32_t PalabraEn(const TVector2D& punto) const;
    void ReconstruirCadena(CListaPasosMuralla* ruta);
    static void CalcularPuntos(CListaPasosMuralla* ruta);

    bool inicializado = false;
    const CMapaLogico* mapa = nullptr;
    CMuralla* inicio = nullptr;
    CMuralla* objetivo = nullptr;
    CLista<TPasoRutaMuralla*> abiertos;
    CLista<TPasoRutaMuralla*> cerrados;
    // Sections already expanded: walls close rings, and each section is expanded once.
    CLista<CMuralla*> expandidas;
    bool encontrado = false;
    TPasoRutaMuralla* mejorBajada = nullptr;
    TVector2D meta;
};
