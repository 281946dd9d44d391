#pragma once
// The world's list of script zones. Each entry owns a zone and records, per civilization (bit
// 1 << index, indices 0 to 7), which troops entered and which left it since the script
// environment last cleared the marks, so the scripts read what one logic tick did. Only watched
// entries record entering; each troop keeps the entries it stands in, and the list keeps them up
// to date whenever the troop's position is set.
//
// Zone ids count up from 0 in creation order and are never reused. Saved games, troops and script
// handles refer to zones by id.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "world/Zona.h"

class CAlturasTerreno;
class CArchivo;
class CContextoSerializacion;
class CTropa;
class IRenderContext;
struct TDefUnidad;

struct TEntradaZona {
    CZona* zona = nullptr;  // owned
    uint8_t entrados = 0;
    uint8_t salidos = 0;
    // The list's pass in which a troop last handled this entry.
    int32_t pasada = 0;
    uint8_t vigilada = 0;
};

// Troops with this state bit stay out of the enter and leave marks.
constexpr uint32_t FLAG_TROPA_FUERA_DE_ZONAS = 0x200000;

class CListaZonas {
public:
    CListaZonas() = default;
    ~CListaZonas() { End(); }
    CListaZonas(const CListaZonas&) = delete;
    CListaZonas& operator=(const CListaZonas&) = delete;

    // Empty, pass 0, the next id 0.
    void Init();
    // Destroys every zone and entry; nothing when not initialised.
    void End();

    // A new entry for a new zone, with the next id, at the end of the list. 0, or 1 (no entry)
    // when out of memory or, for a polygon, without a corner.
    [[nodiscard]] int AnyadirZonaRectangulo(const TVector2D& esquina1, const TVector2D& esquina2,
                                            bool vigilada, TEntradaZona** entrada);
    [[nodiscard]] int AnyadirZonaElipse(const TVector2D& centro, float ra, float rb,
                                        bool vigilada, TEntradaZona** entrada);
    [[nodiscard]] int AnyadirZonaPoligono(int32_t n, const TVector2D* puntos, bool vigilada,
                                          TEntradaZona** entrada);

    // The first entry whose zone has that name, compared without regard to case; null for none.
    TEntradaZona* BuscarPorNombre(const char* texto) const;
    // The first entry whose zone has that id; null for none.
    TEntradaZona* BuscarPorId(int32_t id) const;
    // Removes and destroys the entry of that id; an unknown id changes nothing.
    void Borrar(int32_t id);
    static int32_t DarIdZona(const TEntradaZona* entrada);

    // The enter and leave marks of a troop whose position was set, over the list of entries it
    // stands in (kept by the troop). tipo is the troop's type: flying troops are left out, as are
    // troops without a civilization or with FLAG_TROPA_FUERA_DE_ZONAS.
    void ActualizarTropa(const CTropa& tropa, const TDefUnidad* tipo,
                         CLista<TEntradaZona*>* zonasTropa);
    // Clears every entry's enter and leave marks.
    void LimpiarMarcas();
    // Draws every zone (debug view).
    void DibujarZonas(IRenderContext* contexto, const CAlturasTerreno* alturas) const;

    // The list's block in the archive's direction. Loading empties the list first; a count or a
    // shape code the file cannot hold, or a zone block that fails, gives 1.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaInicializada() const { return inicializada != 0; }
    CLista<TEntradaZona*>& DarEntradas() { return entradas; }
    int32_t DarPasada() const { return pasada; }
    int32_t DarSiguienteId() const { return siguienteId; }

private:
    int Anyadir(CZona* zona, bool vigilada, TEntradaZona** entrada);
    bool EsEntradaDeLista(TEntradaZona* entrada) const;
    void SalirDeZonas(const TVector2D& punto, uint8_t mascara, CLista<TEntradaZona*>* zonasTropa);
    void EntrarEnZonas(const TVector2D& punto, uint8_t mascara, CLista<TEntradaZona*>* zonasTropa);
    int SerializarEntradas(CArchivo* archivo, CContextoSerializacion* contexto);
    int CargarEntrada(CArchivo* archivo, CContextoSerializacion* contexto);
    static int SerializarMarcas(CArchivo* archivo, TEntradaZona* entrada);
    static void Destruir(TEntradaZona* entrada);

    uint8_t inicializada = 0;
    CLista<TEntradaZona*> entradas;
    int32_t pasada = 0;
    int32_t siguienteId = 0;
};

// References to zones, in the shape of the other reference savers (ContextoSerializacion.h): a
// presence byte and the zone id, resolved in the world's zone list on load; a zone the list does
// not hold leaves the member null and 1 in the error word.
void SerializarRefZona(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                       CZona** zona, const CListaZonas* zonas);
// The entry that holds a zone: present only when both the entry and its zone are.
void SerializarRefEntradaZona(CArchivo* archivo, CContextoSerializacion* contexto,
                              int* resultado, TEntradaZona** entrada, const CListaZonas* zonas);
// A count, then per zone its id. Loading empties the list; a count beyond the bytes left or a
// missing zone fails.
void SerializarListaRefZonas(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                             CLista<CZona*>* lista, const CListaZonas* zonas);
// A troop's zone entries: a count, then per entry a presence byte and its zone id. Loading
// empties the list; a count beyond the bytes left or a missing zone fails.
void SerializarListaEntradasZona(CArchivo* archivo, CContextoSerializacion* contexto,
                                 int* resultado, CLista<TEntradaZona*>* lista,
                                 const CListaZonas* zonas);
