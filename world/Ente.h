#pragma once
// The base of every game object on the map: troops, soldiers, critters, structures and the grass
// cells of meadows. It gives each a place (position and heading), a type code, the mask of the
// players that see it, an optional name and sound emitter, and its entity id in the world's table.
#include <cstdint>

#include "base/Vector2D.h"
#include "base/Vector3.h"

class CArchivo;
class CCivilizacion;
class CContextoSerializacion;
class CEmisorSonidos;
class CEstructura;
class CMapaLogico;
class CMundo;
class CTropa;
class CUnidad;
class IRenderContext;

// Type codes of the entities.
enum TTipoEnte : int32_t {
    TIPO_BASE = 0,
    TIPO_TROPA = 1,
    TIPO_UNIDAD = 2,
    TIPO_CRITTER = 3,
    TIPO_EA = 4,  // attackable structure
    TIPO_CASILLA_PRADERA = 5,
};

// Save-game class codes (DarCodigoClase): the structures' classes are 0 to 10, then these.
constexpr int kCodigoClaseEstructuraMaximo = 10;
constexpr int kCodigoClaseCasillaPradera = 11;
constexpr int kCodigoClaseTropa = 12;
constexpr int kCodigoClaseUnidad = 13;
constexpr int kCodigoClaseCritter = 14;

// The extent record an entity fills (a soldier sums its ability bonuses into it).
struct TExtensionEnte {
    int32_t valores[5] = {};
};

class CEnte {
public:
    CEnte() = default;
    CEnte(const CEnte&) = delete;
    CEnte& operator=(const CEnte&) = delete;

    virtual ~CEnte();
    virtual const void* DarDefinicion() const { return nullptr; }
    virtual const char* DarNombreTipo() const { return "ENTE"; }
    virtual void DarExtension(TExtensionEnte* extension) const;
    // Writes x and z of the position and -1 (not on a wall section), each only when asked.
    virtual void DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const;
    virtual bool EsVisiblePara(int jugador) const;
    virtual CCivilizacion* DarCivilizacion() const { return nullptr; }
    virtual bool PuedeIrA(const TVector2D& punto, int flag, int idMuralla) const;
    // The save-game class code of the concrete class.
    virtual int DarCodigoClase() const = 0;
    virtual bool IntersectaRayo(const TVector3& origen, const TVector3& direccion,
                                float* distancia) const;
    virtual void ActualizarInterpolado(float a, float b);
    virtual void DibujarDepuracion(IRenderContext* contexto) const;
    virtual bool EstaEnBosque() const { return false; }
    virtual void Desencolar(int posicion);
    virtual bool TieneObjetivo() const { return false; }
    // The base fields as one block of the archive, in its direction. Loading also takes the
    // world from the context and puts the entity back under its saved id and name. 0 on success.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // Releases any previous state, registers a fresh id in the world's table (-1 when it is
    // full) and resets the fields. Returns 0.
    int Init(CMundo* mundo);
    // An entity of a world whose table was full when it registered: it can never be found by
    // id, so the troop and soldier factories refuse it.
    bool SinId() const { return mundo && id == -1; }
    // Frees the id's slot, the name and the sound emitter. Does nothing when not initialised.
    void End();
    // Names the entity and registers the name with the world; null or empty leaves it unnamed.
    void PonerNombre(const char* nuevo);
    void MarcarVisitado();
    bool EstaVisitado() const;
    // Forgets the visit mark, as when the world's mark starts again.
    void LimpiarMarcaVisita() { marcaVisita = 0; }
    // Strictly closer on the map plane than the distance.
    bool EstaCercaDe(const CEnte* otro, float distancia) const;
    // A structure whose definition or a soldier whose unit definition makes it an obstacle that
    // movement steers around.
    bool EsEsquivable() const;
    // The entity as the class its type code names; null for another type.
    CEstructura* ComoEstructura();
    const CEstructura* ComoEstructura() const;
    CUnidad* ComoUnidad();
    CTropa* ComoTropa();

    bool EstaInicializado() const { return inicializado != 0; }
    int32_t DarTipo() const { return tipo; }
    int32_t DarHandle() const { return id; }
    const TVector3& DarPosicion3D() const { return posicion; }
    TVector2D DarPosicion2D() const { return CrearVector2D(posicion.x, posicion.z); }
    void PonerPosicion3D(const TVector3& nueva) { posicion = nueva; }
    float DarAngulo() const { return angulo; }
    void PonerAngulo(float nuevo) { angulo = nuevo; }
    uint16_t DarMascaraVisibilidad() const { return mascaraVisibilidad; }
    void PonerMascaraVisibilidad(uint16_t mascara) { mascaraVisibilidad = mascara; }
    const char* DarNombre() const { return nombre; }
    CMundo* DarMundo() const { return mundo; }
    CMapaLogico* DarMapa() const { return mapa; }
    CEmisorSonidos* DarEmisor() const { return emisor; }
    // Hands the entity an emitter to own.
    void PonerEmisor(CEmisorSonidos* nuevo);

protected:
    void PonerTipo(int32_t nuevo) { tipo = nuevo; }
    // Frees the entity's slot in the world's table while it lives on (a dying soldier); its id
    // then finds nothing.
    void SalirDeTabla();

private:
    void QuitarNombre();
    void RegistrarNombre();
    int SerializarNombre(CArchivo* archivo);

    uint8_t inicializado = 0;
    uint16_t mascaraVisibilidad = 0;
    CMundo* mundo = nullptr;
    CMapaLogico* mapa = nullptr;
    TVector3 posicion;
    float angulo = 0.0f;
    int32_t tipo = TIPO_BASE;
    int32_t id = -1;
    char* nombre = nullptr;
    CEmisorSonidos* emisor = nullptr;
    uint32_t marcaVisita = 0;
};

// Squared distance between two entities on the map plane.
float DistanciaPlano2(const CEnte* a, const CEnte* b);
