#pragma once
// The behaviour a projectile carries: whom its flight hurts and by how much. It never moves the
// projectile; the flight raises the impact bit in the tick it strikes. By its weapon's damage
// kind it hurts everybody around the impact point (area), whatever it passes on its way, or its
// target alone, each entity at most once, and tells the troops on both sides who hit whom.
#include "combat/Comportamiento.h"
#include "combat/FabricaComportamientos.h"

class CCivilizacion;
class CEnte;
class CEnteCasilla;
class CEstructura;
class CProyectil;
class CTropa;
class CUnidad;

struct TDefArma;

// The weapon's damage against the entity's defence record, without a multiplier, and its fire
// damage: what a projectile or a ram's impact deals.
int32_t DanyoContraEnte(const TDefArma& arma, const CEnte* ente, int32_t* fuego);

// Search radius of the candidates of area damage and damage on the way.
constexpr float kRadioBusquedaProyectil = 10.0f;
// Height difference from which area damage no longer reaches.
constexpr float kAlturaAreaProyectil = 1.0f;

class CComportamientoProyectil : public CComportamiento {
public:
    CComportamientoProyectil() : CComportamiento(kComportamientoProyectil) {}
    ~CComportamientoProyectil() override;

    // Armed for the projectile with an empty hit list. 0.
    int InitProyectil(CProyectil* nuevo);
    void End() override;
    // The impact step of the tick.
    void Actualizar() override;
    bool TieneObjetivo() const override { return true; }
    // Root record and hit list; a load takes the projectile from the context. 0, or 1 without
    // an archive or context or for a count the bytes left cannot hold, or the archive's error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    CProyectil* DarProyectil() const { return proyectil; }
    const CLista<int32_t>& DarHeridos() const { return heridos; }

    // --- the damage steps ---
    // Hurts the soldier (or the machine standing in for it) by the factor; once per entity.
    void HerirUnidad(CUnidad* victima, float factor);
    void HerirEstructura(CEstructura* estructura);
    void HerirCasilla(CEnteCasilla* casilla);

private:
    void DanyoArea();
    void DanyoMovimiento();
    void DanyoFinal();
    // The weapon's damage by the factor, its fire and a paralysing ability's effect.
    void Danyar(CUnidad* victima, float factor);
    // The soldier, troop's machine or nothing the projectile's target names as a machine.
    CUnidad* DarMaquinaObjetivo() const;
    bool EsVictimaValida(CEnte* ente, const CUnidad* maquina) const;
    // The soldiers, then the structures, around the projectile.
    void BuscarCandidatos(CLista<CEnte*>* lista) const;
    // The squared reach of damage on the way for a structure near the projectile.
    float AlcanceEstructura(const CEstructura* estructura) const;
    void LevantarPolvo() const;
    // The harm's consequences on both sides, once the damage is dealt.
    void AvisarImpacto(CUnidad* victima);
    void RobarMana(const CUnidad* tirador, CTropa* tropaVictima) const;
    void Envenenar(CUnidad* victima) const;
    void AvisarCombateLocal(const CCivilizacion* a, const CCivilizacion* b) const;
    void MarcarImpacto() const;
    CEnte* BuscarEnte(int32_t id) const;
    CUnidad* DarTirador() const;
    CTropa* DarTropaTirador() const;
    int SerializarHeridos(CArchivo* archivo);

    CLista<int32_t> heridos;
    CProyectil* proyectil = nullptr;  // the owner
};
