#pragma once
// The siege tower's troops. Troops board it on the ground and ride in it; they leave either down,
// behind the tower on the ground, or up, across its bridge onto the wall section it docked at.
// While troops are aboard, soldiers of troops that fight at range stand on the tower's places and
// shoot from there; the others are hidden inside. The tower troop makes it when it is
// initialised (CTropa::CrearOcupacion) and destroys it with itself.
#include <cstdint>

#include "base/Vector2D.h"
#include "structures/Ocupacion.h"

class CMuralla;
struct TDefUnidad;

// Exit styles, and the orders panel's names for them.
enum : int32_t { SALIDA_ABAJO = 0, SALIDA_ARRIBA = 1 };
inline constexpr const char* kEstiloSalidaAbajo = "EstiloSalidaAbajo";
inline constexpr const char* kEstiloSalidaArriba = "EstiloSalidaArriba";

// The tower's states: it belongs to the neutral civilization; owned and empty; owned and
// carrying.
enum : int32_t { TORRE_NEUTRAL = 0, TORRE_VACIA = 1, TORRE_OCUPADA = 2 };

class COcupacionTorreAsalto : public COcupacion {
public:
    ~COcupacionTorreAsalto() override;

    // Of the tower troop and its type: its places, entry point and troop limit; the bridge up,
    // the style down, neutral, undocked. 0, or the error of the base's initialisation.
    int Init(CTropa* torre, const TDefUnidad* tipo);

    void Actualizar() override;
    void MeterTropa(CTropa* tropa, bool tortuga) override;
    void SacarTropa(int32_t idTropa, bool* tortuga) override;
    bool EstaVacia() const override { return DarNumeroTropas() == 0; }
    int32_t DarTipo() const override { return OCUPACION_TORRE_ASALTO; }
    void RetenerContenedor(bool retener) override;
    void SacarTropas(bool todas) override;
    void CambiarEstiloSalida() override { estiloSalida = 1 - estiloSalida; }
    void AccionarPuente() override;
    bool PuedeEntrar(const CTropa* tropa) const override;
    // Boarding is always on the ground, whatever the exit style.
    void DarPuntoEmbarque(TVector3* punto) const override { COcupacion::DarPuntoEntrada(punto); }
    // Up with a docked wall: the wall point where the bridge lands, at the tower's height.
    void DarPuntoEntrada(TVector3* punto) const override;
    void PrepararSalida(CTropa* tropa, TVector3* punto, bool* ok) override;
    bool RecolocarAlSalir(CTropa* tropa) override;
    bool CalcularPuntoSalida(TVector3* punto) override;
    bool SaleArriba() const override { return estiloSalida == SALIDA_ARRIBA; }
    bool EsMovil() const override { return true; }
    const char* DarEstiloSalida() const override;
    void SoltarMuralla() override;
    void SeguirContenedor() override;
    void PasoSalidaUnidad(CUnidad* unidad, bool* todas) override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void PonerPuenteAbierto(bool abierto) override;
    bool PuenteAbierto() const override { return (flags & kOcupacionPuenteAbierto) != 0; }
    CMuralla* DarMurallaDestino() const override;
    bool HayPlazaOcupada() const override;
    void TropaEliminada(CUnidad* unidad, CTropa* tropa) override;
    bool DebeSalir(const TTropaOcupante& ocupante) const override;

    // The boarding approach asks whether the troop may come aboard.
    bool AceptaTropa(const CTropa* tropa) const { return PuedeEntrar(tropa); }
    // Where the tower should stand to dock at the wall section for the target point; false
    // when the target lies in a no-assault zone. Writes the docking heading.
    bool PuntoAtraque(const TVector2D& objetivo, const CMuralla* muralla, TVector2D* salida);
    // The heading that points the tower at a corner section's face along an axis.
    float OrientacionEsquina(const CMuralla* muralla) const;
    // The approach action docks the tower at the wall section: the bridge will land at the
    // point.
    void Acoplar(const TVector2D& punto, int32_t id);
    // The point on the wall where the bridge lands; the tower's own point while undocked.
    TVector2D DarPuntoAcople() const;
    int32_t DarIdMuralla() const { return idMuralla; }
    int32_t DarEstado() const { return estado; }
    int32_t DarEstiloSalidaActual() const { return estiloSalida; }
    int32_t DarLimiteTropas() const { return limiteTropas; }
    float DarOrientacionAtraque() const { return orientacionAtraque; }
    bool TieneSacarAplazado() const { return sacarAplazado != 0; }
    // Exit style down, then the base take-out.
    void SacarTropasAbajo(bool todas);
    // The ramp goes down or up on the tower's body, with the bridge's cue.
    void AbrirPuente();
    void CerrarPuente();

private:
    // Steps of Actualizar.
    void ActualizarEstado();
    // Carried troops and the soldiers on places go back onto the tower.
    void ColocarOcupantes();
    void ColocarTropa(CTropa* tropa);
    void SubirAPlazas(CTropa* tropa);
    void OcultarDentro(CTropa* tropa, bool enfrentada);
    void CompactarPlazas();
    void RefrescarPlazas();
    TVector2D PosicionPlaza(int32_t i) const;
    // The troops of the tower's side about the landing point make room with the leaving one.
    void DespejarAterrizaje(CTropa* tropa, const TVector2D& punto) const;
    // The leaving troop is put on the wall at the bridge, in its wall formation.
    void SubirAMuralla(CTropa* tropa);
    // Exit points.
    bool PuntoSalidaAbajo(TVector3* punto) const;
    bool PuntoSalidaArriba(TVector3* punto) const;
    bool Alcanzable(const CTropa* tropa, const TVector3& punto) const;
    // The troop is split to fit its wall formation; the part that leaves now.
    CTropa* DividirParaMuralla(CTropa* tropa);
    void PasoSalidaAbajo(CUnidad* unidad, bool* todas);
    void PasoSalidaArriba(CUnidad* unidad, bool* todas);
    // The wall point nearest the point 2.1 ahead of the tower.
    bool PuntoPuente(TVector2D* punto) const;
    // The point lies on a wall cell of the map.
    bool SobreMuralla(const TVector2D& punto) const;
    // The tower leaves the docked wall's fortress list of docked towers.
    void Desacoplar() const;
    // The tower's machine soldier, null without one.
    CUnidad* DarMaquina() const;
    // The tower's body lowers or raises its ramp, and its emitter plays the bridge's cue.
    void MoverRampa(bool bajar);

    uint8_t recolocacionPendiente = 0;
    uint8_t sacarAplazado = 0;
    int32_t limiteTropas = 0;
    int32_t estiloSalida = SALIDA_ABAJO;
    int32_t estado = TORRE_NEUTRAL;
    int32_t idMuralla = -1;
    int32_t ritmoSalida = 0;
    float orientacionAtraque = 0.0f;
    // Where the approach action said the bridge lands; worked out again from the wall on load.
    TVector2D puntoAcople;
};
