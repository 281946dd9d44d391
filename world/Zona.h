#pragma once
// Script zones: named areas of the map plane (x, z) that missions, scripts and the AI ask about
// (is a troop inside, where can a troop go in it, how many soldiers stand in it). Three shapes
// answer one interface: an axis-aligned rectangle, an ellipse and a polygon. The world's zone list
// (ListaZonas.h) owns them and gives them their ids.
//
// A zone is made by its creation function, which returns it initialised, named "SIN_NOMBRE" and
// with id -1; CrearZonaPorTipo makes an empty one for a saved block to fill.
#include <cstdint>

#include "base/Celda.h"
#include "base/Lista.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"

class CAlturasTerreno;
class CArchivo;
class CCivilizacion;
class CContextoSerializacion;
class CTropa;
class IRenderContext;

// Shape codes, as saved.
enum TTipoZona : int32_t {
    ZONA_RECTANGULO = 0,
    ZONA_ELIPSE = 1,
    ZONA_POLIGONO = 2,
};

// Room of a zone's name, terminator included.
constexpr int kLongitudNombreZona = 259;
// A saved name is read back into at most this many bytes.
constexpr int kLongitudNombreZonaGuardado = 256;
// The longest name a save can hold (its length + 1 is stored in one byte): longer names are cut.
constexpr int kLongitudMaximaNombreZona = 254;
constexpr uint32_t kColorZona = 0xff0000ffu;

class CZona {
public:
    CZona() = default;
    virtual ~CZona() = default;
    CZona(const CZona&) = delete;
    CZona& operator=(const CZona&) = delete;

    // Releases what the shape owns and clears the initialised flag.
    virtual void End() { inicializada = 0; }
    virtual TVector2D DarCentro() const = 0;
    virtual float DarRadio() const = 0;
    virtual bool Contiene(const TVector2D& punto) const = 0;
    // The test that also decides points on the outline the way the shape needs; the rectangle and
    // the ellipse use Contiene.
    virtual bool ContieneBorde(const TVector2D& punto) const { return Contiene(punto); }
    // A point of the zone the troop can reach, drawn from the game's generator. movimiento holds
    // the masks of the troop's movement; the wide-formation variant follows from the troop's
    // formation width here.
    virtual TVector2D PuntoAleatorio(const CTropa& tropa,
                                     const TClaseMovimiento& movimiento) const = 0;
    // Where the ray from a point inside leaves the zone (written only when found); true when the
    // zone contains the point. Only the rectangle answers; the other shapes say false.
    virtual bool PuntoSalida(const TVector2D& punto, const TVector2D& direccion,
                             TVector2D* salida) const;
    // The cells along the outline.
    virtual void DarCeldasBorde(CLista<TCelda>* celdas) const = 0;
    // Debug drawing; alturas gives the ground under polygon corners (null: flat at 0).
    virtual void Dibujar(IRenderContext* /*contexto*/, const CAlturasTerreno* /*alturas*/) const {}
    virtual int32_t DarTipo() const = 0;
    // The zone's block in the archive's direction: name and id, then the shape's fields. 0 or 1.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // The base initialisation of a new zone: "SIN_NOMBRE", id -1, initialised.
    void Iniciar();
    bool EstaInicializada() const { return inicializada != 0; }
    const char* DarNombre() const { return nombre; }
    int32_t DarId() const { return id; }
    void PonerId(int32_t nuevo) { id = nuevo; }

    friend int PonerNombre(CZona* zona, const char* texto);

protected:
    // The target moved to the last point of a way the troop can walk from the centre, or the
    // centre when there is none.
    TVector2D HacerAlcanzable(const TVector2D& objetivo, const CTropa& tropa,
                              const TClaseMovimiento& movimiento) const;

private:
    uint8_t inicializada = 0;
    char nombre[kLongitudNombreZona] = {};
    int32_t id = -1;
};

class CZonaRectangulo : public CZona {
public:
    // The corners as received: the first is expected to be the smaller on both axes.
    void PonerEsquinas(const TVector2D& esquina1, const TVector2D& esquina2);

    TVector2D DarCentro() const override;
    float DarRadio() const override;
    // Strictly inside: points on a side are outside.
    bool Contiene(const TVector2D& punto) const override;
    // A point of the diagonal from the first corner to the second.
    TVector2D PuntoAleatorio(const CTropa& tropa,
                             const TClaseMovimiento& movimiento) const override;
    bool PuntoSalida(const TVector2D& punto, const TVector2D& direccion,
                     TVector2D* salida) const override;
    // A rectangle lists no cells: the list stays as it was.
    void DarCeldasBorde(CLista<TCelda>* /*celdas*/) const override {}
    int32_t DarTipo() const override { return ZONA_RECTANGULO; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

private:
    float x1 = 0.0f;
    float z1 = 0.0f;
    float x2 = 0.0f;
    float z2 = 0.0f;
};

class CZonaElipse : public CZona {
public:
    // Centre and radii along x and z; the scale factors follow from them.
    void PonerForma(const TVector2D& centro, float nuevoRa, float nuevoRb);

    TVector2D DarCentro() const override { return CrearVector2D(cx, cz); }
    float DarRadio() const override;
    // Strictly inside: points on the outline are outside.
    bool Contiene(const TVector2D& punto) const override;
    // A point of the outline.
    TVector2D PuntoAleatorio(const CTropa& tropa,
                             const TClaseMovimiento& movimiento) const override;
    // The outline cells around the truncated centre with the truncated radii.
    void DarCeldasBorde(CLista<TCelda>* celdas) const override;
    // A circle of radius ra on the ground.
    void Dibujar(IRenderContext* contexto, const CAlturasTerreno* alturas) const override;
    int32_t DarTipo() const override { return ZONA_ELIPSE; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

private:
    float cx = 0.0f;
    float cz = 0.0f;
    float ra = 0.0f;
    float rb = 0.0f;
    // The ellipse scaled into the circle of the larger radius m: ka = m / ra, kb = m / rb.
    float ka = 0.0f;
    float kb = 0.0f;
    float m2 = 0.0f;
};

class CZonaPoligono : public CZona {
public:
    ~CZonaPoligono() override { End(); }

    // Copies the corners (n of them, at least one) and works out centroid and radius. 0, or 1
    // when n is below 1 or out of memory.
    [[nodiscard]] int PonerVertices(int32_t numVertices, const TVector2D* puntos);
    void End() override;

    TVector2D DarCentro() const override { return CrearVector2D(cx, cz); }
    float DarRadio() const override { return radio; }
    // Even-odd crossing test.
    bool Contiene(const TVector2D& punto) const override;
    // The crossing test that tells a vertex on the test line from a crossing.
    bool ContieneBorde(const TVector2D& punto) const override;
    // Always the centroid.
    TVector2D PuntoAleatorio(const CTropa& tropa,
                             const TClaseMovimiento& movimiento) const override;
    // The cells of a line walk along every edge, the last corner back to the first included.
    void DarCeldasBorde(CLista<TCelda>* celdas) const override;
    // Each edge a line, each end half a cell above the ground at its corner.
    void Dibujar(IRenderContext* contexto, const CAlturasTerreno* alturas) const override;
    int32_t DarTipo() const override { return ZONA_POLIGONO; }
    // A saved count that differs from n, is below 1 or needs more bytes than are left fails.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    int32_t DarNumVertices() const { return n; }
    const TVector2D* DarVertices() const { return vertices; }

private:
    // A fresh array of cuenta corners in place of the old one; false (no corners) when out of
    // memory.
    bool ReservarVertices(int32_t cuenta);
    int SerializarVertices(CArchivo* archivo);

    int32_t n = 0;
    TVector2D* vertices = nullptr;
    float cx = 0.0f;
    float cz = 0.0f;
    float radio = 0.0f;
};

// New zones, initialised, with id -1; null when out of memory (or, for a polygon, without a
// corner).
CZona* CrearZonaRectangulo(const TVector2D& esquina1, const TVector2D& esquina2);
CZona* CrearZonaElipse(const TVector2D& centro, float ra, float rb);
CZona* CrearZonaPoligono(int32_t n, const TVector2D* puntos);
// An empty, uninitialised zone of a saved shape code, for loading; null for another code.
CZona* CrearZonaPorTipo(int32_t tipo);
// Names the zone, cut at kLongitudMaximaNombreZona characters; returns the stored length + 1.
int PonerNombre(CZona* zona, const char* texto);

// The queries over troops. A troop stands where its reference point is.
bool ContieneTropa(const CZona& zona, const CTropa& tropa);
// The soldiers of the civilization's troops that stand in the zone.
int32_t ContarUnidadesEnZona(const CZona& zona, CCivilizacion& civilizacion);
