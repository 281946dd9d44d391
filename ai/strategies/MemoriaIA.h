#pragma once
// What a computer player remembers, as the script reaches it until the brain's own memory lands:
// one record per village of the mission with the training switches scripts set (flags, delay,
// the objective that receives the troops the village makes) and the objectives about it, and
// whether it was told to know everything.
#include <cstdint>
#include <vector>

class CMundo;
class CObjetivo;

// Record flag bits.
enum : uint32_t {
    FLAG_PUEBLO_RETRASO = 0x1,           // a training delay is set
    FLAG_PUEBLO_SIN_ENTRENAMIENTO = 0x2,  // training off
    FLAG_PUEBLO_SIN_GENERACION = 0x4,     // automatic troop generation off
};

// Village id meaning every record.
constexpr int32_t kTodosLosPueblos = -1;

struct TElementoPueblo {
    int32_t idPueblo = -1;
    uint32_t flags = 0;
    int32_t retraso = 0;  // ticks
    int32_t idObjetivoTropas = -1;
    std::vector<CObjetivo*> objetivos;  // not owned
};

class CMemoriaIA {
public:
    // One record for each village of the world's list, in its order; the old ones go.
    void ConocerPueblos(CMundo* mundo);
    // Every enemy troop and remembered structure counts as seen: the mark is kept until the
    // memory's own work lands.
    void ConocerTodo() { conoceTodo = true; }
    bool DarConoceTodo() const { return conoceTodo; }

    // The village's record, or null.
    TElementoPueblo* DarElemento(int32_t idPueblo);
    // The first objective of that type about the record's village, or null.
    static CObjetivo* DarElementoPrimerObjetivo(const TElementoPueblo* elemento, int32_t tipo);
    // The objective is about its village from now on / no longer.
    void AnyadirObjetivo(CObjetivo* objetivo);
    void QuitarObjetivo(const CObjetivo* objetivo);

    // Each takes a village id or kTodosLosPueblos.
    void PonerRetrasoEntrenamiento(int32_t idPueblo, int32_t ticks);
    void PonerEntrenamiento(int32_t idPueblo, bool activo);
    void PonerGeneracionAutomatica(int32_t idPueblo, bool activa);
    void PonerObjetivoTropasGeneradas(int32_t idPueblo, int32_t idObjetivo);
    const std::vector<TElementoPueblo>& DarElementos() const { return elementos; }

private:
    template <class F>
    void ParaCada(int32_t idPueblo, F funcion);

    std::vector<TElementoPueblo> elementos;
    bool conoceTodo = false;
};
