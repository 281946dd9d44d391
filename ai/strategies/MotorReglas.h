#pragma once
// The planner's choice among its candidate requests: exclusion rules drop candidates, preference
// rules name the wanted ones, comparison rules drop the loser of each pair, and one survivor is
// drawn from the game's generator. The engine does not own its rules: whoever creates them
// (the skirmish rule set) deletes them after the engine.
#include <cstdint>
#include <memory>
#include <vector>

class CCerebroIA;
class CPeticion;

// Rule kinds, which are also the engine's lists.
enum TClaseRegla : int32_t {
    REGLA_CLASE_0 = 0,
    REGLA_PREFERENCIA = 1,
    REGLA_COMPARACION = 2,
    REGLA_EXCLUSION = 3,
};

// What the rules read of a request beyond its base fields. The planner reads the request
// classes; a test gives requests of its own making their values this way.
class CLectorPeticiones {
public:
    virtual ~CLectorPeticiones() = default;
    // The value the rules compare (a renewal's raised) for conquest, reinforcement and support
    // requests; 0 for the other kinds.
    virtual float Valor(const CPeticion& peticion) const;
    // The objective a reinforcement reinforces or a support request's requester; -1 for the
    // other kinds.
    virtual int32_t IdObjetivoServido(const CPeticion& peticion) const;
};
// The reader of the request classes.
const CLectorPeticiones& LectorPeticionesPlanificador();

// Narrows a list of requests to those that match (mantener) or those that do not.
class CFiltroPeticiones {
public:
    CFiltroPeticiones() = default;
    virtual ~CFiltroPeticiones() = default;
    CFiltroPeticiones(const CFiltroPeticiones&) = delete;
    CFiltroPeticiones& operator=(const CFiltroPeticiones&) = delete;

    virtual void End() {}
    void Filtrar(std::vector<CPeticion*>* lista, bool mantener) const;
    virtual bool Coincide(const CPeticion& peticion) const = 0;
};

class CFiltroTipo : public CFiltroPeticiones {
public:
    explicit CFiltroTipo(int32_t nuevoTipo) : tipo(nuevoTipo) {}
    bool Coincide(const CPeticion& peticion) const override;

private:
    int32_t tipo;
};

// Support and reinforcement requests.
class CFiltroApoyoRefuerzo : public CFiltroPeticiones {
public:
    bool Coincide(const CPeticion& peticion) const override;
};

// Exploration requests and reinforcements of an exploration objective of the brain.
class CFiltroExploracion : public CFiltroPeticiones {
public:
    CFiltroExploracion(CCerebroIA* nuevoCerebro, const CLectorPeticiones& nuevoLector)
        : cerebro(nuevoCerebro), lector(&nuevoLector) {}
    bool Coincide(const CPeticion& peticion) const override;

private:
    CCerebroIA* cerebro;
    const CLectorPeticiones* lector;
};

class CRegla {
public:
    explicit CRegla(CCerebroIA* nuevoCerebro) : cerebro(nuevoCerebro) {}
    virtual ~CRegla() = default;
    CRegla(const CRegla&) = delete;
    CRegla& operator=(const CRegla&) = delete;

    virtual void End() { activo = false; }
    // Works on the list its kind is given: the working list (exclusion, comparison) or the
    // preferred list (preference).
    virtual void Aplicar(const std::vector<CPeticion*>& candidatas,
                         std::vector<CPeticion*>* lista) = 0;
    virtual int32_t GetClase() const = 0;

    bool EstaActiva() const { return activo; }
    CCerebroIA* DarCerebro() const { return cerebro; }

private:
    bool activo = true;
    CCerebroIA* cerebro;
};

// Compares the requests its filter A keeps with those its filter B keeps, two by two, and drops
// each loser from the working list. A missing filter keeps every request.
class CReglaComparacion : public CRegla {
public:
    CReglaComparacion(CCerebroIA* cerebro, std::unique_ptr<CFiltroPeticiones> nuevoFiltroA,
                      std::unique_ptr<CFiltroPeticiones> nuevoFiltroB);
    ~CReglaComparacion() override;

    void Aplicar(const std::vector<CPeticion*>& candidatas,
                 std::vector<CPeticion*>* trabajo) override;
    int32_t GetClase() const override { return REGLA_COMPARACION; }
    // -1 when a wins, 1 when b wins, 0 without a verdict.
    virtual int Comparar(const CPeticion& a, const CPeticion& b) const = 0;

private:
    std::unique_ptr<CFiltroPeticiones> filtroA;
    std::unique_ptr<CFiltroPeticiones> filtroB;
};

class CMotorReglas {
public:
    // Empties the lists and stores the brain. 0.
    int Init(CCerebroIA* nuevoCerebro);
    // Appends the rule (not owned) to its kind's list; another kind is ignored.
    void AnyadirRegla(CRegla* regla);
    // The chosen request among the candidates, or null. Resets and fills the candidates'
    // dominated lists and marks.
    CPeticion* Elegir(const std::vector<CPeticion*>& candidatas) const;
    void End() { activo = false; }

    bool EstaActivo() const { return activo; }
    CCerebroIA* DarCerebro() const { return cerebro; }

private:
    void Preferir(const std::vector<CPeticion*>& candidatas,
                  std::vector<CPeticion*>* trabajo) const;
    void Comparar(const std::vector<CPeticion*>& candidatas,
                  std::vector<CPeticion*>* trabajo) const;

    std::vector<CRegla*> exclusiones;
    std::vector<CRegla*> reglasClase0;
    std::vector<CRegla*> comparaciones;
    std::vector<CRegla*> preferencias;
    bool activo = false;
    CCerebroIA* cerebro = nullptr;
};

// The skirmish set's eight rules, in registration order, for the brain; the caller owns them
// and registers each with its engine. The reader outlives them.
std::vector<std::unique_ptr<CRegla>> CrearReglasEscaramuza(
    CCerebroIA* cerebro, const CLectorPeticiones& lector = LectorPeticionesPlanificador());
