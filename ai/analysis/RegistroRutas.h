#pragma once
// The mission's predefined routes: the route bank of the mission file, kept in file order, found
// by id or by name, drawn in the routes debug view and saved with the world. The registry owns its
// routes; the world makes it with each mission and frees it with the world.
#include <cstdint>

#include "base/VectorDinamico.h"

class CAlturasTerreno;
class CArchivo;
class CContextoSerializacion;
class CRuta;
class CTropa;
struct TVector2D;
class IRenderContext;

class CRegistroRutas {
public:
    CRegistroRutas() = default;
    ~CRegistroRutas() { End(); }
    CRegistroRutas(const CRegistroRutas&) = delete;
    CRegistroRutas& operator=(const CRegistroRutas&) = delete;

    // Frees any routes, then starts empty and active. The debug view draws the routes on the
    // heights (may be null: at height 0). 0, or 1 when out of memory.
    [[nodiscard]] int Init(const CAlturasTerreno* nuevasAlturas = nullptr);
    // Frees every route; no longer active.
    void End();
    // Made by Init or a load: only an active registry answers lookups.
    bool EstaActivado() const { return activado; }

    // A new initialised route at the end of the array; null when out of memory.
    CRuta* NuevaRuta();
    // Takes the last route out of the array and frees it (a route whose reading failed).
    void QuitarUltima();
    // The number of routes the mission's bank read: the lookups walk these.
    void PonerNumRutasLeidas(int32_t n) { numRutasLeidas = n; }
    int32_t DarNumRutasLeidas() const { return numRutasLeidas; }
    int32_t DarNumRutas() const { return rutas.DarNumElementos(); }
    CRuta* DarRuta(int32_t indice) const;

    // The first route with that id; null for the id -1, none, or an inactive registry.
    CRuta* BuscarRutaPorId(int32_t id) const;
    // The first route of that name (exact); null for no name, none, or an inactive registry.
    CRuta* BuscarRuta(const char* nombre) const;

    // The route the troop best walks from one point to the other, among those the names give
    // (names of no route are skipped): the shortest trip along it that both points can join
    // (DarDistancia of 0 or more with both entry nodes found). The route and its two node
    // indexes go out only when one is chosen. 1 for a missing argument, no names, an inactive
    // registry or no route chosen, else 0.
    int MejorRutaDeConjunto(const CTropa* tropa, const TVector2D& desde, const TVector2D& hasta,
                            const char* const* nombres, int32_t cuenta, CRuta** ruta,
                            int32_t* entrada, int32_t* salida) const;
    // The same among every route passing within the radius of the goal, in registry order. 1,
    // with the route set to none, when the radius is not above 0, an argument is missing, the
    // registry is inactive or no route serves; else 0.
    int MejorRutaCercana(const CTropa* tropa, const TVector2D& desde, const TVector2D& hasta,
                         float radio, CRuta** ruta, int32_t* entrada, int32_t* salida) const;

    // Every route's sections, while the game mode's debug word has the routes view on.
    void Dibujar(IRenderContext* contexto, uint32_t palabraDepuracion) const;
    // The count of routes read, the route count, then per route a presence byte and its block.
    // Loading replaces the routes and activates the registry; 0, or 1 on a damaged block.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

private:
    // What a candidate route's trip costs; false when the route cannot serve it.
    struct TTrayecto {
        CRuta* ruta = nullptr;
        float longitud = 0.0f;
        int32_t entrada = -1;
        int32_t salida = -1;
    };
    static bool MedirTrayecto(CRuta* ruta, const CTropa* tropa, const TVector2D& desde,
                              const TVector2D& hasta, TTrayecto* trayecto);
    static void ElegirSiMejor(const TTrayecto& candidato, TTrayecto* mejor);
    void BorrarRutas();
    // The routes the lookups walk: the bank's count, within the array.
    int32_t NumRutasBuscables() const;

    CVectorDinamico<CRuta*> rutas;
    int32_t numRutasLeidas = 0;
    bool activado = false;
    const CAlturasTerreno* alturas = nullptr;
};
