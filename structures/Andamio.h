#pragma once
// The construction site of a structure or a siege machine: it stands where the target will,
// shows the target's construction stages and gathers the work of the troops building it, capped
// by the target's *MAX_CONSTRUIR in control points. Its hit points follow the work; damage takes
// work away. When the work reaches the target's *VIDA the world builds the target in its place and
// the scaffold is taken out. A bridge scaffold never falls below 1 hit point, burns with a fire
// spread over its stage's points and starts over instead of disappearing.
#include <cstdint>

#include "base/Lista.h"
#include "structures/Estructura.h"

class CCivilizacion;
class CTropa;
struct TDefUnidad;
struct TPuntoEfecto;

// Save-game class code of a construction site.
constexpr int kCodigoClaseAndamio = 1;
// What a scaffold builds.
constexpr int32_t kObjetivoEstructura = 0;
constexpr int32_t kObjetivoMaquina = 1;
// The scaffold's own definition, whatever it builds.
constexpr const char* kDefinicionAndamio = "ANDAMIO_GENERICO";
// Ticks between two clearings of the site.
constexpr int32_t kTicksApartarTropas = 46;

class CAndamio : public CEstructura {
public:
    CAndamio();
    ~CAndamio() override;

    // --- life ---
    // Places the site of the named target (a structure or, with kObjetivoMaquina, a machine
    // unit) for the owner (null: nobody), named name + "_AND". 0; the base's error; 1 for an
    // unknown target, the scaffold then released.
    int Init(const TVector3& posicion, float angulo, const char* nombreObjetivo,
             const char* nombre, CMundo* mundo, CCivilizacion* duenyo, int32_t tipoObjetivo);
    using CEstructura::Init;
    // The mission's and the bridge's site: the named definition is the structure it builds, for
    // nobody.
    int Init(const TVector3& posicion, float angulo, const char* nombreObjetivo,
             const char* nombre, CMundo* mundo, bool cargarModelo) override;
    void End() override;
    void Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // --- the structure's answers ---
    int DarCodigoClase() const override { return kCodigoClaseAndamio; }
    int DarClaseEstructura() const override { return kCodigoClaseAndamio; }
    bool EsAndamio() const override { return true; }
    void DarExtension(TExtensionEnte* extension) const override;
    // A soldier stands at the target's walk-around box; a troop at a bridge site at its ends.
    void DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const override;
    // The civilization whose id is the owner's; null: nobody.
    CCivilizacion* DarCivilizacion() const override;
    void PonerCivilizacion(CCivilizacion* civilizacion) override;
    // The hit points and the work alike.
    void PonerVida(int32_t nueva) override;
    // The target's *VIDA.
    int32_t DarVidaMaxima() const override;
    bool RecibirDanyo(int32_t danyo, int32_t tipoDanyo, const TVector2D& punto) override;
    // The troop leaves the builders; the last one leaving an unfinished site makes it neutral.
    void QuitarTropa(int32_t idTropa) override;
    // Toward a civilization other than that of its first builder troop.
    bool EsHostilPara(const CCivilizacion* civilizacion) const override;
    bool PuedeArder() const override;
    void Retirar() override;
    bool EsAtacablePara(int jugador) const override;
    bool CrearEfectoFuego() override;
    void PonerIntensidadFuego(float intensidad) override;
    // The base's copy, then the construction percent as the record's kind word.
    void ActualizarVistaJugador(int jugador) override;
    void QuitarDelMapa() override;
    bool OlvidarAlMorir() const override { return !EsAndamioPuenteSinAcabar(); }

    // --- its own operations ---
    // (Re)loads and places the model: 0, or 1 when a visual world refused the model (the site
    // then goes on with the empty one).
    virtual int CrearModelo();
    // Shows the stage the work has reached.
    virtual void ActualizarFase();

    // --- builders ---
    void AnyadirConstructorPorId(int32_t idTropa);
    void AnyadirConstructor(CTropa* tropa);
    // The first builder id that still names a troop.
    CTropa* DarTropaConstructora() const;
    // Soldiers of the builder troops, less those their formation leaves out; times *PCU.
    int DarNumeroConstructores() const;
    int DarPuntosConstructores() const;
    int32_t DarMaxConstruir() const;
    bool AdmiteConstructores() const { return DarPuntosConstructores() < DarMaxConstruir(); }
    // Soldiers of that type that still fit.
    int DarHuecoConstructores(const TDefUnidad* tipo) const;
    // Every builder troop gives its construction up.
    void LiberarConstructores();
    const CLista<int32_t>& DarConstructores() const { return constructores; }

    // --- what it builds ---
    bool ConstruyePuente() const;
    CEstructura* DarEstructuraAsociada() const { return EstructuraDe(idAsociada); }
    CEstructura* DarEstructuraConstruida() const { return EstructuraDe(idConstruida); }
    void PonerEstructuraAsociada(int32_t id) { idAsociada = id; }
    void PonerEstructuraConstruida(int32_t id);
    // The work as a percentage of what is needed, live for -1, else as the player saw it.
    int DarPorcentajeVisto(int jugador) const;
    // The site's name up to its first "_AND": the name of what it becomes.
    void DarNombreEstructura(char* salida, int tamano) const;
    using CEstructura::DarNombreEstructura;
    // Off the map's lists, its model hidden.
    void Ocultar();
    const TDefEstructura* DarObjetivoEstructura() const { return objetivoEstructura; }
    const TDefUnidad* DarObjetivoMaquina() const { return objetivoMaquina; }
    int32_t DarTipoObjetivo() const { return tipoObjetivo; }
    const char* DarNombreObjetivo() const { return nombreObjetivo; }
    // The half sizes of the target's walk-around box as a soldier or a troop meets it.
    TVector2D DarMitadesObjetivo(float margen) const;
    float DarProgreso() const { return progreso; }
    float DarTrabajoNecesario() const { return trabajoNecesario; }
    int32_t DarIdDuenyo() const { return idDuenyo; }
    // The construction stage whose fire points burn; -1 none.
    int32_t DarFaseFuego() const { return faseFuego; }
    int DarNumPuntosFuego() const { return puntosFuego.DarNumElementos(); }

private:
    // Adds this tick's work; whether it is complete.
    bool Construir();
    // The work is done: the world builds the target and the site goes.
    void Completar();
    // Idle troops inside the target's surround are sent out of it.
    void ApartarTropas();
    void CrearContornoObjetivo();
    void ColocarModelo(const char* geometriaInicial);
    void CrearFuegoPuente();
    const TManejadorEfecto& DarFuegoPuente();
    void PonerPuntosFuego(int32_t fase);
    void VaciarPuntosFuego();
    void BorrarFuegoPuente();
    bool EsAndamioPuenteSinAcabar() const;
    // Work per construction stage, and the stage reached; 0 without stages.
    int32_t DarFase() const;
    int32_t DarNumFases() const;
    const char* DarGeometriaPrimeraFase() const;
    float DarAnchoRodeoObjetivo() const;
    void DarPosicionPuente(const CEnte* tropa, TVector2D* punto) const;
    CEstructura* EstructuraDe(int32_t id) const;
    CTropa* TropaDe(int32_t id) const;
    int PasarCampos(CArchivo* archivo, CContextoSerializacion* contexto);

    float trabajoNecesario = 0.0f;
    float progreso = 0.0f;
    float factorConstruccion = 0.0f;
    CLista<int32_t> constructores;
    TDefUnidad* objetivoMaquina = nullptr;
    TDefEstructura* objetivoEstructura = nullptr;
    int32_t idAsociada = -1;
    int32_t idConstruida = -1;
    int32_t tipoObjetivo = kObjetivoEstructura;
    int32_t idDuenyo = -1;
    int32_t esMaquina = 0;
    char nombreObjetivo[kLongitudNombreEstructura] = {};
    int32_t ultimoApartado = 0;
    TManejadorEfecto fuegoPuente;
    int32_t faseFuego = -1;
    CLista<TPuntoEfecto*> puntosFuego;
};
