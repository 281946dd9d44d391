#pragma once
// A walled enclosure of the logic map: its wall sections with their faces, the ways in and out
// (gates, ground exits, wall hooks, docked siege towers, ladders), its owner and the barracks
// inside that follow the owner. The fortress owns its sections, faces, exits, tower records and
// ladders; the structures it lists belong to the map.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "base/VectorDinamico.h"

class CArchivo;
class CBarracon;
class CCivilizacion;
class CContextoSerializacion;
class CEscala;
class CEstructura;
class CFortaleza;
class CMapaLogico;
class CMuralla;
class CPuerta;
struct TAccesoMuralla;
struct TCaraMuralla;
struct TEngancheTorre;

// An access of the walls file that leads down to the ground.
struct TSalidaFortaleza {
    CFortaleza* fortaleza = nullptr;
    TAccesoMuralla* acceso = nullptr;
};

class CFortaleza {
public:
    CFortaleza() = default;
    ~CFortaleza() { End(); }
    CFortaleza(const CFortaleza&) = delete;
    CFortaleza& operator=(const CFortaleza&) = delete;

    // Takes its place in the map and its outline from the walls file's two corners p and q:
    // (p.x, q.z), (q.x, q.z), (q.x, p.z), (p.x, p.z). Every list starts empty, owner -1.
    void Init(CMapaLogico* mapa, int32_t indice, const TVector2D& p, const TVector2D& q);
    // Frees the ladders, tower records, sections (with their segments and accesses), faces,
    // exits and name. Safe to call again.
    void End();
    // Frees the ladders and tower records only. Their accesses may lie on another fortress's
    // sections, so the map frees these of every fortress before any section goes.
    void LiberarAsaltos();
    // A copy of the name read from the walls file. 0, or 1 when out of memory.
    [[nodiscard]] int PonerNombre(const char* texto, int longitud);
    const char* DarNombre() const { return nombre; }

    // The fortress takes the record over (sections join it). 0, or 1 when out of memory (the
    // caller keeps it then).
    [[nodiscard]] int AnyadirMuralla(CMuralla* muralla);
    [[nodiscard]] int AnyadirCara(TCaraMuralla* cara);
    [[nodiscard]] int AnyadirSalida(TAccesoMuralla* acceso);
    [[nodiscard]] int AnyadirEnganche(TEngancheTorre* enganche);
    [[nodiscard]] int AnyadirEscala(CEscala* escala);
    // Lists a structure of the map (not owned). 0, or 1 when out of memory.
    [[nodiscard]] int AnyadirGancho(CEstructura* gancho);
    [[nodiscard]] int AnyadirTejado(CEstructura* tejado);
    [[nodiscard]] int AnyadirPuerta(CPuerta* puerta);
    [[nodiscard]] int AnyadirBarracon(CBarracon* barracon);

    // The point's cell is fortress ground (FLAG_INTERIOR_FORTALEZA or MURALLA terrain) and the
    // point lies inside the outline; false outside the map.
    bool ContienePunto(const TVector2D& punto) const;
    // Some gate is open as the player knows it; a negative player reads the gates' own marks.
    bool EsVistaPor(int jugador) const;
    bool EsAccesiblePara(const CCivilizacion* civilizacion) const;
    // Gates, or an assault way in together with a ground exit.
    bool TieneEntrada() const;
    // A wall hook, a docked tower or a ladder.
    bool TieneAsalto() const;
    bool TieneSalidas() const { return salidas.DarNumElementos() > 0; }
    // Appends the fortress's structures: its roofs, then its gates, each in the order they
    // joined. The one order every user of the fortress walks them in.
    void DarEstructuras(CLista<CEstructura*>* salida) const;
    // A gate's way through the wall: the first access of this fortress's gate section under the
    // gate's position; that section goes to the out pointer (may be null). Null when the gate
    // stands on no gate section or its section lists no access.
    const TAccesoMuralla* DarAccesoPuerta(const CPuerta* puerta, const CMuralla** muralla) const;
    // The owner becomes the civilization's player (-1 for none); then every barracks inside is
    // told, in list order.
    void PonerDuenyo(CCivilizacion* civilizacion);
    // The owning player number; -1 for none.
    int32_t DarDuenyo() const { return duenyo; }
    // The first face (list order) the ray hits, with the hit point; none when no face is hit.
    TCaraMuralla* DarCaraBajoRayo(const TVector3& origen, const TVector3& direccion,
                                  TVector3* punto) const;

    // The fortress's changing state as one block: occupants of every section, owner, hooks,
    // roofs, gates, barracks, then ladders and docked towers with the fortress as the context's
    // container. The sections themselves come from the walls file. 0 on success.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    int32_t indice = -1;  // place in the map's fortress array; its save-game reference
    TVector2D contorno[4];
    CMapaLogico* mapa = nullptr;
    int32_t duenyo = -1;  // player number
    CVectorDinamico<CEstructura*> ganchos;
    CVectorDinamico<CMuralla*> murallas;
    CVectorDinamico<TCaraMuralla*> caras;
    CVectorDinamico<TSalidaFortaleza*> salidas;
    CVectorDinamico<TEngancheTorre*> torres;
    CVectorDinamico<CEstructura*> tejados;
    CVectorDinamico<CPuerta*> puertas;
    CVectorDinamico<CEscala*> escalas;
    CVectorDinamico<CBarracon*> barracones;

private:
    [[nodiscard]] int SerializarOcupantes(CArchivo* archivo, CContextoSerializacion* contexto);

    char* nombre = nullptr;
};
