#pragma once
// The mission's named troop groups: each a name and the ids of the troops filed under it, in the
// order the groups were made. Troops join by the group properties of their AI property list.
#include <cstdint>

#include "base/Lista.h"

// Room of a group's name with its terminator.
constexpr int kTamNombreGrupoTropas = 256;
// The longest name PonerTropaEnGrupo gives: its property line "GRUPO %s" must fit 256 bytes.
constexpr int kLongitudNombreGrupoDado = 249;

struct TGrupoTropas {
    char nombre[kTamNombreGrupoTropas] = {};
    CLista<int32_t> tropas;
};

class CMundo;
class CTropa;

class CRegistroGrupos {
public:
    CRegistroGrupos() = default;
    ~CRegistroGrupos() { End(); }
    CRegistroGrupos(const CRegistroGrupos&) = delete;
    CRegistroGrupos& operator=(const CRegistroGrupos&) = delete;

    // Frees every group; no longer active.
    void End();
    // Rebuilds the groups from the world's troops: each civilization in the world's order, each
    // of its troops in order, each group property of the troop in order; active. Returns 0.
    int Construir(CMundo* mundo);
    bool EstaActivo() const { return activo != 0; }
    // The id joins the group of exactly that name (cut to 255 characters), made at the end of
    // the list when none has it; an id already there joins again. False, nothing changed, when
    // out of memory or without a name.
    [[nodiscard]] bool AnyadirTropa(int32_t id, const char* nombre);
    // Gives the troop the group once: a group property of that name (cut to
    // kLongitudNombreGrupoDado characters), and its id in the group. Nothing without a troop or
    // name, or when the troop already has that group property. The id joins even when the
    // property cannot be made; a later Construir then forgets it.
    void PonerTropaEnGrupo(CTropa* tropa, const char* nombre);
    // The group of exactly that name; null for none.
    TGrupoTropas* BuscarGrupo(const char* nombre) const;
    const CLista<TGrupoTropas*>& DarGrupos() const { return grupos; }

private:
    void AnyadirPorPropiedades(const CTropa& tropa);
    TGrupoTropas* CrearGrupo(const char* nombre);

    uint8_t activo = 0;
    CLista<TGrupoTropas*> grupos;
};
