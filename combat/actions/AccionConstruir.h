#pragma once
// A troop builds a structure or a siege machine: it walks to the place, puts up a scaffold there
// (or joins one), sends its builders to their places round it, keeps them working while the work
// grows, and walks out once the work is done, given up or endangered. The "CONSTRUCCION" ability
// boosts the work while it is switched on here, paid for in hit points and mana.
#include <cstdint>

#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "combat/actions/Accion.h"

class CAndamio;
class CEstructura;
class CUnidad;
struct TDefEstructura;
struct TDefHabilidad;
struct TDefUnidad;

// The steps, in the order the work goes through them.
enum TPasoConstruir : int32_t {
    PASO_INICIO = 0,
    PASO_ACERCAMIENTO = 1,
    PASO_BUSCAR_POSICIONES = 2,
    PASO_PONER_ANDAMIO = 3,
    PASO_CONSTRUCCION = 4,
    PASO_SALIR = 5,
};

// Room of the name given to a new scaffold, with its terminator.
constexpr int kLongitudNombreAndamio = 256;
// A scaffold another troop builds can be joined only below these hit points.
constexpr int32_t kVidaMaximaUnirse = 90;
// The exit heading when the work belongs to no structure.
constexpr float kOrientacionSalidaLibre = 3.141592f;

class CAccionConstruir : public CAccion {
public:
    ~CAccionConstruir() override;

    // Builds the named structure or machine (machine: a unit type) at the point, or joins the
    // scaffold of that id. 0; 1 when the troop cannot reach a place to build from, or the
    // scaffold has no room or is already well on its way under another troop.
    [[nodiscard]] int Iniciar(CTropa* tropa, const char* nombre, const char* nombreAndamio,
                              const TVector2D& punto, float orientacion, bool maquina,
                              int32_t idEstructura, int32_t idAndamioExistente);
    void End() override;
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    // The rate of work, raised by the boost's percentage while the boost is on.
    float FactorConstruccion(float ritmo) const;
    // The ability order switches the boost on; giving the ability up switches it off.
    void PonerConstruccionRapida(bool valor) { bConstruccionRapida = valor; }
    bool DarConstruccionRapida() const { return bConstruccionRapida; }
    // Only as many of the troop's soldiers stay as the scaffold (null: none yet) has room for;
    // the others are set aside and stop.
    void AjustarConstructores(const CAndamio* andamio);

    // The name the debug views show for a step; "Unknown" outside the six.
    static const char* NombrePaso(int32_t paso);

    int32_t DarIdAndamio() const { return nIdAndamio; }
    int32_t DarIdPueblo() const { return nIdPueblo; }
    bool ConstruyeMaquina() const { return bUnidad != 0; }
    float DarOrientacionSalida() const { return fOrientacionSalida; }
    const TVector2D& DarPunto() const { return vPunto; }
    const TVector2D& DarPuntoAcceso() const { return vPuntoAcceso; }
    const TDefEstructura* DarDefEstructura() const { return pDefEstructura; }
    const TDefUnidad* DarDefUnidad() const { return pDefUnidad; }
    const char* DarNombreAndamio() const { return sNombre; }
    int32_t DarIdSoldadoEsfuerzo() const { return nIdSoldadoEsfuerzo; }
    int32_t DarTickSalida() const { return nTickSalida; }

private:
    // --- start ---
    void ElegirObjetivo(const CAndamio* andamio, const char* nombre);
    bool BuscarAcceso(const TVector2D& punto, float orientacion);
    bool PuedeUnirseA(const CAndamio* andamio) const;

    // --- the step machine ---
    bool DebeSalir();
    void PasoInicio(CAndamio* andamio);
    void PasoAcercamiento(CAndamio* andamio);
    void PasoPonerAndamio(CAndamio* andamio);
    void PasoBuscarPosiciones(CAndamio* andamio);
    void PasoConstruccion(CAndamio* andamio, bool* salir);
    bool TieneConstructoresSuficientes(const CAndamio* andamio) const;
    bool HayPeligro() const;
    bool HayEstructuraEnPeligro(float radio) const;
    bool HayMaquinaEnPeligro(float radio) const;

    // --- the scaffold ---
    void LevantarAndamio();
    CAndamio* BuscarAndamioCercano() const;
    void MarcarEstorbos(const TVector3& posicion, const CAndamio* propio) const;
    CAndamio* CrearAndamio(const TVector3& posicion, float angulo, const CEstructura* asociada);
    void RegistrarObstaculo(const CAndamio* andamio) const;
    void UnirseAAndamio(CAndamio* andamio);
    // Whether every soldier that takes part stands on its place.
    bool ColocarConstructores(CAndamio* andamio);
    void EncararAndamio(CUnidad* unidad, const CAndamio* andamio) const;
    void LiberarUnAparte();

    // --- clearing the place ---
    void DespejarLugar() const;
    bool DebeApartarse(const CTropa* otra) const;
    void Apartar(CTropa* otra) const;

    // --- the boost ---
    void PagarImpulso();
    void PagarVida(const TDefHabilidad* habilidad);
    CUnidad* DarSoldadoEsfuerzo();

    // --- leaving ---
    void Salir(CAndamio* andamio);
    bool SeguirEnOtroAndamio(const CAndamio* propio);
    void IrASalida();
    // The selection's panels are built again while the troop is selected.
    void RefrescarSeleccion() const;

    // --- look-ups ---
    CAndamio* DarAndamio() const;
    CEstructura* BuscarEstructura(int32_t id) const;
    float DarRadioObra() const;

    int32_t nTickMovimiento = 0;
    int32_t nTickPeligro = 0;
    int32_t nIdAndamio = -1;
    int32_t nIdPueblo = -1;
    int32_t bUnidad = 0;
    float fOrientacionSalida = kOrientacionSalidaLibre;
    float fOrientacion = 0.0f;
    TVector2D vPunto;
    TVector2D vPuntoAcceso;
    TDefUnidad* pDefUnidad = nullptr;
    TDefEstructura* pDefEstructura = nullptr;
    char sNombre[kLongitudNombreAndamio] = {};
    int32_t nIdSoldadoEsfuerzo = -1;
    int32_t nTickSalida = 0;
    bool bConstruccionRapida = false;
};
