#pragma once
// Which troops the AI protects and which it attacks, and how much each matters: a pair of sides,
// each weighting troops by entity id and by unit definition. The brain and every AI troop group
// hold a group pair, which adds attack zones, the entity types that may be targeted, restricted
// troops, a fortress, a ranged-combat set and option bits; each member of a group holds a member
// pair filled from its troop's AI properties. The pairs only store: their readers combine them.
#include <cstdint>

#include "ai/analysis/ParamsDistancia.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CArchivo;
class CContextoSerializacion;
class CGrupoTipoTropa;
class CMundo;
class CCivilizacion;
class CTropa;
class CZona;
struct TDefUnidad;

// Option bits of a pair.
enum : uint32_t {
    PAREJA_PROTEGE_TROPA = 0x1,     // a troop was named on the protect side
    PAREJA_MIEMBRO = 0x2,           // every member pair
    PAREJA_ZONAS_ATAQUE = 0x8,      // the group looks for enemies in its attack zones
    PAREJA_TODOS_LOS_TIPOS = 0x10,  // any entity type may be targeted while the list is empty
    PAREJA_ATAQUE_CONJUNTO = 0x20,
    PAREJA_ATACAR_CORRIENDO = 0x40,
    PAREJA_OPCION_80 = 0x80,
    PAREJA_ATAQUE_STAND = 0x100,
    PAREJA_FORTALEZA = 0x200,       // a fortress to attack is set
    PAREJA_CORRER = 0x400,
    PAREJA_ATAQUE_SELECTIVO = 0x800,
    PAREJA_OPCION_1000 = 0x1000,
};
// Spare bits of a group pair: what was given explicitly.
enum : uint32_t {
    PAREJA_GRUPO_PARAMS_DISTANCIA = 0x1,
    PAREJA_GRUPO_COMBATE_LISTO = 0x2,
};
// Own bits of a member pair, the group code's limits on the member.
enum : uint32_t {
    PAREJA_TROPA_SIN_COMBATE = 0x1,
    PAREJA_TROPA_DISTANCIA_ENEMIGO = 0x2,  // enemies only within the maximum enemy distance
    PAREJA_TROPA_PUEDE_HUIR = 0x4,
    PAREJA_TROPA_MOVIMIENTO_LIMITADO = 0x8,  // the maximum movement was given
};

struct TPesoTropa {
    int32_t id;
    float peso;
};
struct TPesoDefinicion {
    const TDefUnidad* definicion;
    float peso;
};

// One side: troops named by id and unit definitions, each with a weight, in call order.
class CBando {
public:
    CBando() = default;
    ~CBando() = default;
    CBando(const CBando&) = delete;
    CBando& operator=(const CBando&) = delete;

    // Empties both lists; active. 0.
    int Init();
    // Clears active; whether it was set.
    bool End();
    // Appends; the new count (unchanged when out of memory).
    int32_t AnyadirTropa(int32_t id, float peso);
    int32_t AnyadirDefinicion(const TDefUnidad* definicion, float peso);
    // Each unit of the troop-type group, in its order, with the weight.
    void AnyadirGrupoTipo(const CGrupoTipoTropa* grupo, float peso);
    // The weight of the first troop entry with the troop's id, else of the first definition entry
    // with its unit definition; 0 and not found for none. encontrado may be null.
    float DarPeso(const CTropa* tropa, bool* encontrado) const;
    // Init, then copies of the other side's entries in order.
    void Copiar(const CBando& otro);
    // Loading empties the lists and makes the side active. 0, or the first failing step's code;
    // a count beyond the bytes left or a definition name that names none fails with 1.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaActivo() const { return activo; }
    const CLista<TPesoTropa>& DarTropas() const { return tropas; }
    const CLista<TPesoDefinicion>& DarDefiniciones() const { return definiciones; }

private:
    CLista<TPesoTropa> tropas;
    CLista<TPesoDefinicion> definiciones;
    bool activo = false;
};

class CParejaBandos {
public:
    CParejaBandos() = default;
    virtual ~CParejaBandos() { CParejaBandos::End(); }
    CParejaBandos(const CParejaBandos&) = delete;
    CParejaBandos& operator=(const CParejaBandos&) = delete;

    // End, both sides emptied, options 0; active. 0.
    virtual int Init();
    // Clears active; whether it was set.
    virtual bool End();
    // Init through the class's own, then the other pair's sides and options. The Init result.
    int Copiar(const CParejaBandos& otro);
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    float DarPesoProteger(const CTropa* tropa, bool* encontrado) const {
        return proteger.DarPeso(tropa, encontrado);
    }
    float DarPesoAtacar(const CTropa* tropa, bool* encontrado) const {
        return atacar.DarPeso(tropa, encontrado);
    }
    // Also marks that a troop is protected (PAREJA_PROTEGE_TROPA).
    void AnyadirTropaProteger(int32_t id, float peso);
    void AnyadirTropaAtacar(int32_t id, float peso) { (void)atacar.AnyadirTropa(id, peso); }
    void AnyadirDefinicionProteger(const TDefUnidad* definicion, float peso) {
        (void)proteger.AnyadirDefinicion(definicion, peso);
    }
    void AnyadirDefinicionAtacar(const TDefUnidad* definicion, float peso) {
        (void)atacar.AnyadirDefinicion(definicion, peso);
    }
    void AnyadirGrupoTipoProteger(const CGrupoTipoTropa* grupo, float peso) {
        proteger.AnyadirGrupoTipo(grupo, peso);
    }
    void AnyadirGrupoTipoAtacar(const CGrupoTipoTropa* grupo, float peso) {
        atacar.AnyadirGrupoTipo(grupo, peso);
    }

    bool EstaActiva() const { return activa; }
    uint32_t DarOpciones() const { return opciones; }
    bool TieneOpcion(uint32_t bit) const { return (opciones & bit) != 0; }
    // Sets or clears the option bits (the script keywords' switches).
    void PonerOpcion(uint32_t bits, bool valor) {
        opciones = valor ? opciones | bits : opciones & ~bits;
    }
    CBando& DarProteger() { return proteger; }
    CBando& DarAtacar() { return atacar; }

protected:
    // The record of this class alone, framed by its block steps.
    [[nodiscard]] int SerializarBase(CArchivo* archivo, CContextoSerializacion* contexto);

    bool activa = false;
    CBando proteger;
    CBando atacar;
    uint32_t opciones = 0;
};

// The pair of the brain and of an AI troop group.
class CParejaBandosGrupo : public CParejaBandos {
public:
    ~CParejaBandosGrupo() override { CParejaBandosGrupo::End(); }

    // The base Init; no zones, target types or restricted troops, no fortress, nothing given,
    // ready combat on, options |= 0x18. The distance parameters keep their values.
    int Init() override;
    bool End() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    void AnyadirZonaAtaque(CZona* zona);
    // The name's interned pointer joins the target types; a name that is not a fixed type name
    // adds nothing.
    void AnyadirTipoObjetivo(const char* tipo);
    // True when the list is empty and PAREJA_TODOS_LOS_TIPOS is set, else when the pointer is in
    // the list (an interned type name, as an entity's type-name operation gives it).
    bool EsTipoObjetivoPermitido(const char* tipo) const;
    void AnyadirTropaRestringida(int32_t id);
    void VaciarTropasRestringidas() { restringidas.Vaciar(); }
    void PonerFortaleza(int32_t id);
    void PonerParamsDistancia(const TParamsDistancia& nuevos);
    // The "UsarCombateListo" switch: given, with its value.
    void PonerCombateListo(bool valor);
    // Appends to the list the ids of the enemies of the civilization in the attack zones that its
    // player sees and that are free (familiars left out); a troop found again moves to the end.
    // Returns every hit, so a troop inside two zones counts twice.
    int32_t RecogerEnemigosEnZonas(CLista<int32_t>* ids, const CCivilizacion* propia,
                                   CMundo* mundo) const;

    const CLista<CZona*>& DarZonas() const { return zonas; }
    const CLista<const char*>& DarTiposObjetivo() const { return tiposObjetivo; }
    const CLista<int32_t>& DarTropasRestringidas() const { return restringidas; }
    int32_t DarFortaleza() const { return fortaleza; }
    const TParamsDistancia& DarParamsDistancia() const { return paramsDistancia; }
    uint32_t DarBitsReserva() const { return bitsReserva; }
    bool DarCombateListo() const { return combateListo; }

private:
    CLista<CZona*> zonas;
    CLista<const char*> tiposObjetivo;  // interned names
    CLista<int32_t> restringidas;
    int32_t fortaleza = -1;
    TParamsDistancia paramsDistancia;
    uint32_t bitsReserva = 0;
    bool combateListo = true;
};

// The pair of one member of an AI troop group.
class CParejaBandosTropa : public CParejaBandos {
public:
    ~CParejaBandosTropa() override { CParejaBandosTropa::End(); }

    // The base Init; point (0, 0), no maximum movement, spare 0, own bits 0; options |= 0x3.
    int Init() override;
    bool End() override;
    using CParejaBandos::Copiar;
    // Copiar of the base plus point, maximum movement, spare and own bits.
    int Copiar(const CParejaBandosTropa& otro);
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    void PonerPunto(float x, float z) { punto = CrearVector2D(x, z); }
    // Stores it and marks it given (PAREJA_TROPA_MOVIMIENTO_LIMITADO).
    void PonerMaxMovimiento(float valor);
    // Init, then the troop's AI properties in order: the troops and groups to protect or attack
    // with the property's weight, and the maximum movement. 0, or 1 without a troop.
    int CargarPropiedades(const CTropa* tropa, CMundo* mundo);

    const TVector2D& DarPunto() const { return punto; }
    float DarMaxMovimiento() const { return maxMovimiento; }
    // The spare field: the group code keeps the member's maximum enemy distance there.
    float DarDistanciaMaxEnemigo() const { return distanciaMaxEnemigo; }
    void PonerDistanciaMaxEnemigo(float valor) { distanciaMaxEnemigo = valor; }
    uint32_t DarBitsPropios() const { return bitsPropios; }
    void PonerBitsPropios(uint32_t bits, bool valor) {
        bitsPropios = valor ? bitsPropios | bits : bitsPropios & ~bits;
    }

private:
    TVector2D punto;
    float maxMovimiento = 0.0f;
    float distanciaMaxEnemigo = 0.0f;
    uint32_t bitsPropios = 0;
};
