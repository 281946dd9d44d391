#pragma once
// One missile in the world: an arrow, a bolt, a stone, a javelin, a thrown axe, bolas or a net.
// Its shooter makes it from the projectile definition its weapon names and holds it, posed, until
// it releases it into flight; the world then steps it every tick until it strikes, catches a
// troop or is lost in a closed forest. It owns its flight, its body and its behaviour, and is kept
// in the world's own projectile list and id table, not among the entities.
#include <cstdint>
#include <initializer_list>

#include "base/Vector3.h"
#include "combat/ComportamientoProyectil.h"
#include "defs/DefArma.h"
#include "defs/LecturaDefiniciones.h"
#include "movement/bodies/CuerpoProyectil.h"

class CArchivo;
class CEnte;
class CContextoSerializacion;
class CMovimientoProyectil;
class CMundo;
class CObstaculo;
class CTropa;
class CUnidad;
class IEntidadGraficaRed;
struct TDefProyectil;
struct TDefUnidad;

// Launch options and state bits.
enum : uint32_t {
    PROYECTIL_PARABOLICO = 0x1,        // flies the arc
    PROYECTIL_RECTO = 0x2,             // skims the ground, when not the arc
    PROYECTIL_IMPACTADO = 0x20,        // struck its target or the ground
    PROYECTIL_SOLTADO = 0x40,          // released: in flight
    PROYECTIL_ATRAPADO = 0x80,         // a trapping projectile ended its arc
    PROYECTIL_MARCADOR = 0x100,        // leaves its model lying where it strikes
    PROYECTIL_APUNTADO = 0x200,        // aimed at an entity: no scatter, follows it
    PROYECTIL_CONSERVADO = 0x400,      // the world keeps it after it strikes
    PROYECTIL_ENVENENADO = 0x1000,     // a poisoned shot
    PROYECTIL_PUNTO_OBJETIVO = 0x2000, // its target point was set after it was made
    PROYECTIL_OCULTO = 0x4000,         // never shown
    PROYECTIL_DESDE_MURALLA = 0x8000,  // shot from a walkway: no early wall test
};
// Bit 0 of the visibility word: shown to the local player.
constexpr uint16_t kProyectilVisible = 0x1;
// The visibility is looked at again after this many of the projectile's own ticks.
constexpr uint32_t kTicksVisibilidadProyectil = 10;
// Bytes of the saved weapon record.
constexpr int kBytesArmaGuardada = 1628;

class CProyectil {
public:
    CProyectil() = default;
    // Undoes its initialisation; the world's lists lose it.
    virtual ~CProyectil();
    CProyectil(const CProyectil&) = delete;
    CProyectil& operator=(const CProyectil&) = delete;

    // --- making it; each 0, or the error of the step that failed ---
    // A shot without a target, aimed later with PonerPuntoObjetivo.
    [[nodiscard]] int Init(CUnidad* tirador, const TDefArma* arma, const TVector3& inicio,
                           float orientacion, CMundo* mundo, uint32_t opciones);
    // A shot at an entity: a soldier, a troop, a structure or a meadow cell.
    [[nodiscard]] int InitContraEnte(CUnidad* tirador, const TDefArma* arma,
                                     const TVector3& inicio, float orientacion, int32_t idObjetivo,
                                     CMundo* mundo, uint32_t opciones);
    // A shot at a ground point.
    [[nodiscard]] int InitContraPunto(CUnidad* tirador, const TDefArma* arma,
                                      const TVector3& punto, const TVector3& inicio,
                                      float orientacion, CMundo* mundo, uint32_t opciones);
    // A net thrown by a troop at a troop, drawn joined to the caught soldiers.
    [[nodiscard]] int LanzarContraTropa(int32_t idTropa, const TDefArma* arma,
                                        int32_t idTropaObjetivo, const TVector3& inicio,
                                        float orientacion, CMundo* mundo, uint32_t opciones);
    // Undoes the initialisation: out of the world's list and table, no flight, net, obstacle or
    // model. Nothing when not initialised.
    void Eliminar();

    // --- flight ---
    // Into flight from the launch point; nothing when already released.
    void Soltar();
    // One tick: the flight and the behaviour when released, the visibility now and then, the
    // net entity, a followed target, the net's life and the body.
    virtual void Actualizar();
    // One frame between two ticks.
    void Dibujar(float a, float b) { cuerpo.ActualizarInterpolado(a, b); }
    // The flight's end: a hit raises dust, asks for the impact sound and may leave the model in
    // the scenery, once; the struck bit follows hit.
    void Impactar(bool impacto);
    // The arc met a wall before its end.
    void ImpactarSuelo();
    void ColocarEnLanzamiento() { vPosicion = vPuntoLanzamiento; }
    // Follows the shooting soldier (a machine keeps its loaded projectile on it).
    void ActualizarLanzamiento();
    void PonerPuntoObjetivo(const TVector3& punto);
    // Copies the record when there is one.
    void PonerArma(const TDefArma* arma);
    // Struck, and drawn where the flight ended.
    bool EstaEnDestino() const;
    // The troop of the target; null when the target is neither a troop nor a soldier of one.
    CTropa* DarTropaObjetivo() const;
    // The obstacle a net puts on its catch: a box of depth a and width b turned by the angle.
    // The world's answer to adding it, or -1 when out of memory.
    int CrearObstaculo(float a, float b, float angulo);
    void QuitarObstaculo();
    void ActualizarVisibilidad();
    // Saves or loads the projectile with its flight, body, behaviour, net and obstacle; a load
    // files it in the world. 0, or 1 for a missing archive, context, definition or flight type,
    // or an id the world's table already holds; else the archive's error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // --- what the world and the shooters read ---
    bool EstaInicializado() const { return bInicializado; }
    int32_t DarId() const { return nId; }
    int32_t DarIdUnidad() const { return nIdUnidad; }
    int32_t DarIdTropa() const { return nIdTropa; }
    int32_t DarIdObjetivo() const { return nIdObjetivo; }
    uint32_t DarFlags() const { return nFlags; }
    void PonerFlags(uint32_t flags) { nFlags = flags; }
    bool EstaVisible() const { return (wVisibilidad & kProyectilVisible) != 0; }
    uint16_t DarVisibilidad() const { return wVisibilidad; }
    // kProyectilVisible is this machine's view alone: each machine sets it for its own player.
    void PonerVisibilidad(uint16_t visibilidad) { wVisibilidad = visibilidad; }
    int32_t DarTicks() const { return nTicks; }
    float DarOrientacion() const { return fOrientacion; }
    const TVector3& DarPosicion() const { return vPosicion; }
    void PonerPosicion(const TVector3& posicion) { vPosicion = posicion; }
    // Placed where a troop carries it.
    void Colocar(const TVector3& punto, float orientacion) {
        vPosicion = punto;
        fOrientacion = orientacion;
    }
    const TVector3& DarPuntoObjetivo() const { return vPuntoObjetivo; }
    const TVector3& DarPuntoLanzamiento() const { return vPuntoLanzamiento; }
    const TVector3& DarPosicionObjetivo() const { return vPosicionObjetivo; }
    const TDefArma& DarArma() const { return tArma; }
    const TDefProyectil* DarDefinicion() const { return pDefProyectil; }
    const TDefUnidad* DarDefUnidad() const { return pDefUnidad; }
    CMundo* DarMundo() const { return pMundo; }
    CMovimientoProyectil* DarVuelo() const { return pVuelo; }
    CCuerpoProyectil& DarCuerpo() { return cuerpo; }
    const CCuerpoProyectil& DarCuerpo() const { return cuerpo; }
    CComportamientoProyectil& DarComportamiento() { return comportamiento; }
    const char* DarFormacion() const { return szFormacion; }
    int32_t DarVida() const { return nVida; }
    void PonerVida(int32_t vida) { nVida = vida; }
    int32_t DarTiempoVida() const { return nTiempoVida; }
    // A troop keeps the projectile it caught while both its hit points and its time last.
    bool SigueSujeta() const { return nVida > 0 && nTiempoVida > 0; }
    // A net: a projectile that traps the troop it catches.
    bool EsRed() const;
    // A net that still holds the troop it lies on.
    bool Atrapa() const { return EsRed() && SigueSujeta(); }
    const char* DarHabilidad() const { return pszHabilidad; }
    void PonerHabilidad(const char* habilidad) { pszHabilidad = habilidad; }
    IEntidadGraficaRed* DarRed() const { return pRed; }
    CObstaculo* DarObstaculo() const { return pObstaculo; }

protected:
    // Files the projectile in the world's list and id table under the world's next id. 0, or 1
    // without a world or memory.
    [[nodiscard]] int Registrar(CMundo* mundo);
    // Filed and marked initialised without a flight or a model: for a projectile class that
    // moves itself instead of flying.
    [[nodiscard]] int RegistrarSinVuelo(CMundo* mundo) {
        bInicializado = Registrar(mundo) == 0;
        return bInicializado ? 0 : 1;
    }
    void PonerDefinicion(const TDefProyectil* definicion) { pDefProyectil = definicion; }
    void PonerIdObjetivo(int32_t id) { nIdObjetivo = id; }
    void PonerTirador(int32_t idUnidad, int32_t idTropa) {
        nIdUnidad = idUnidad;
        nIdTropa = idTropa;
    }

private:
    // The steps every initialisation shares, around the one of its variant.
    struct TLanzamiento;
    template <class F>
    int Iniciar(const TLanzamiento& lanzamiento, F variante);
    void Reiniciar();
    int CrearVuelo();
    // Releases what an initialisation made, also when it stopped halfway.
    void Liberar();
    void Desregistrar();
    int CrearRed(const CTropa* tirador);
    void ActualizarRed();
    void SeguirObjetivo();
    void LevantarPolvo();
    void DejarMarcador();
    void LanzarEfectoSuelo(int32_t tipo, std::initializer_list<TParametrosEfecto> bloques,
                           const TVector3& lugar);
    void ContarDisparo(bool bloqueado) const;
    CEnte* BuscarEnte(int32_t id) const;
    int Archivar();
    int SerializarArma(CArchivo* archivo);
    int SerializarVuelo(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarHabilidad(CArchivo* archivo);
    int SerializarRed(CArchivo* archivo);
    int SerializarObstaculo(CArchivo* archivo, CContextoSerializacion* contexto);

    bool bInicializado = false;
    int32_t nId = -1;
    int32_t nIdUnidad = -1;
    int32_t nIdTropa = -1;
    int32_t nIdObjetivo = -1;
    TVector3 vPuntoObjetivo;
    uint32_t nFlags = 0;
    uint16_t wVisibilidad = 0;
    int32_t nUltimaVisibilidad = 0;
    int32_t nTicks = 0;
    float fOrientacion = 0.0f;
    TVector3 vPosicion;
    TVector3 vPuntoLanzamiento;
    TVector3 vPosicionObjetivo;
    TDefArma tArma;
    const TDefProyectil* pDefProyectil = nullptr;  // not owned
    const TDefUnidad* pDefUnidad = nullptr;        // not owned
    CMundo* pMundo = nullptr;                      // not owned
    CMovimientoProyectil* pVuelo = nullptr;        // owned
    CCuerpoProyectil cuerpo;
    CComportamientoProyectil comportamiento;
    char szFormacion[kLongitudTextoDefinicion] = {};
    int32_t nVida = 0;
    int32_t nTiempoVida = 0;
    const char* pszHabilidad = nullptr;  // interned, not owned
    IEntidadGraficaRed* pRed = nullptr;  // released through the visual world
    CObstaculo* pObstaculo = nullptr;    // owned
};

// Takes the projectile out of the world and frees it; null is ignored.
void DestruirProyectil(CProyectil* proyectil);

// An owned projectile that may be missing: a presence flag, then its own record. A load frees
// the one held and builds a new one for a set flag; one that fails to read is freed and none is
// held. 0, or 1 when the archive fails or memory runs out.
[[nodiscard]] int SerializarProyectilPropio(CArchivo* archivo, CContextoSerializacion* contexto,
                                            CProyectil** proyectil);
