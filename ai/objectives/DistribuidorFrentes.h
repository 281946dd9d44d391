#pragma once
// Splits the troops of an attack on several fronts into fronts. The troops are sorted by the
// ground they may not enter, gathered into groups of troops standing near each other, and each
// group is given the approach point it reaches soonest, a point growing dearer as more of the
// total power already goes there. The path searches are the costly part, so the work comes in
// steps, one per AI tick and one group's searches per step: n groups complete at the (n + 2)-th
// step.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/analysis/DatosIAMapa.h"
#include "base/Lista.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"

class CAnalisisPueblo;
class CBloqueosTemporales;
class CArchivo;
class CContextoSerializacion;
class CMundo;

// What a group may walk through, by the ground it may not enter.
enum : int32_t {
    CLASE_FRENTE_NI_ORILLA_NI_BOSQUE = 0,
    CLASE_FRENTE_BOSQUE = 1,  // closed forest, not shore
    CLASE_FRENTE_ORILLA = 2,  // shore, not closed forest
    CLASE_FRENTE_TODO = 3,
};
// Kinds of approach point: the ground a troop must be able to enter to use one.
enum : int32_t {
    ACCESO_FRENTE_CUALQUIERA = 0,
    ACCESO_FRENTE_BOSQUE = 1,
    ACCESO_FRENTE_ORILLA = 2,
    ACCESO_FRENTE_BOSQUE_ORILLA = 3,
};
constexpr int kNumTiposAccesoFrente = 4;

// The steps; the last one means complete.
enum : int32_t {
    PASO_FRENTES_AGRUPAR = 0,
    PASO_FRENTES_CAMINOS = 1,
    PASO_FRENTES_REPARTIR = 2,
    PASO_FRENTES_COMPLETO = 3,
};

// The class of a troop of that blocking terrain mask, and whether a class may use a kind.
int32_t ClaseFrenteDeMascara(uint32_t mascaraTerreno);
bool ClaseFrenteAdmiteAcceso(int32_t clase, int32_t tipoAcceso);

// The approach points around the target, one list per kind in kind order (any troop, closed
// forest, shore, both; each access's middle cell with its weight), and the cells paths must not
// cross. A list may be missing.
struct TAccesosFrentes {
    const std::vector<TTernaCasillas>* accesos[kNumTiposAccesoFrente] = {};
    const std::vector<TPuntoCasilla>* evitar = nullptr;
};
// The finished analysis' accesses and the ground it analysed (paths go around it).
TAccesosFrentes AccesosDeAnalisis(const CAnalisisPueblo& analisis);

struct TCandidatoFrente {
    int32_t tipo = 0;
    float tiempo = 0.0f;
    int32_t indicePunto = 0;
};

struct TGrupoFrente {
    TClaseMovimiento clase;  // the union of its troops' classes
    TVector2D centro = {0.0f, 0.0f};
    float velocidadMinima = 0.0f;
    int32_t claseFrente = CLASE_FRENTE_NI_ORILLA_NI_BOSQUE;
    bool caminosHechos = false;
    CLista<int32_t> tropas;
    std::vector<TCandidatoFrente> candidatos;
};

struct TPuntoFrente {
    int32_t tipo = 0;
    float x = 0.0f;
    float z = 0.0f;
    float valor = 0.0f;  // the access's weight, carried unchanged
    float potenciaAsignada = 0.0f;
};

struct TFrente {
    CLista<int32_t> tropas;
    TVector2D centro = {0.0f, 0.0f};
    TVector2D punto = {0.0f, 0.0f};
    int32_t indicePunto = 0;
};

class CDistribuidorFrentes {
public:
    CDistribuidorFrentes() = default;
    ~CDistribuidorFrentes() { End(); }
    CDistribuidorFrentes(const CDistribuidorFrentes&) = delete;
    CDistribuidorFrentes& operator=(const CDistribuidorFrentes&) = delete;

    // Ends what was, keeps the world and a copy of the handles, starts at step 0. 0.
    int Init(CMundo* nuevoMundo, const std::vector<int32_t>& handles);
    // Frees the groups, the points and the fronts; nothing while not active.
    void End();
    // Runs the current step; whether the distribution is complete (the fronts are then made).
    bool Paso(const TAccesosFrentes& accesos);
    // Both directions. A load takes the world from the context. 0; 1 for a count beyond the
    // bytes left, a step or class out of range or a candidate naming no approach point, and then
    // the distribution is ended; else the archive's first error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaActivo() const { return activo; }
    int32_t DarPaso() const { return paso; }
    const std::vector<std::unique_ptr<TGrupoFrente>>& DarGrupos() const { return grupos; }
    const std::vector<TPuntoFrente>& DarPuntos() const { return puntos; }
    const std::vector<std::unique_ptr<TFrente>>& DarFrentes() const { return frentes; }

private:
    void Agrupar(const TAccesosFrentes& accesos);
    void RecogerPuntos(const TAccesosFrentes& accesos);
    // The live troops of one class as groups of troops near each other.
    void AgruparClase(const CLista<int32_t>& handles, int32_t clase);
    void BuscarCaminosGrupo(const TAccesosFrentes& accesos);
    // The travel time from the group's centre to the point; false when no path reaches it.
    bool TiempoHasta(CBloqueosTemporales* bloqueos, const TGrupoFrente& grupo,
                     const TPuntoFrente& punto, float* tiempo) const;
    void Repartir();
    // The group and candidate of least cost; false when no group has a candidate left.
    bool MejorCandidato(float potenciaTotal, size_t* grupo, const TCandidatoFrente** mejor) const;
    // Fronts to one point whose groups stand near each other, directly or through the groups
    // a front already took, become one, in order.
    void FusionarFrentes(std::vector<std::unique_ptr<TFrente>>* pendientes);
    [[nodiscard]] int SerializarGrupo(CArchivo* archivo, TGrupoFrente* grupo);
    [[nodiscard]] int SerializarPunto(CArchivo* archivo, TPuntoFrente* punto);
    [[nodiscard]] int SerializarFrente(CArchivo* archivo, TFrente* frente);
    bool CargaValida() const;

    bool activo = false;
    int32_t paso = PASO_FRENTES_AGRUPAR;
    CMundo* mundo = nullptr;
    CLista<int32_t> tropas;
    std::vector<std::unique_ptr<TGrupoFrente>> grupos;
    std::vector<TPuntoFrente> puntos;
    std::vector<std::unique_ptr<TFrente>> frentes;
};
