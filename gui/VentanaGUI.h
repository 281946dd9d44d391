#pragma once
// A control that holds children: screens, dialogs, panels and composite widgets. It owns its
// children in drawing order (first drawn first, last on top), keeps the keyboard focus and the
// mouse capture, and routes input down the tree. Handlers may remove children or close screens
// while a walk runs: a removed child only gets F_KILL and is freed at the window's next Tick.
#include <cstdint>

#include "base/Lista.h"
#include "gui/ControlGUI.h"
#include "gui/EventoGUI.h"

class CGestorPantallas;

class CVentanaGUI : public CControlGUI {
public:
    CVentanaGUI() = default;
    ~CVentanaGUI() override;

    // Starts the window; a root screen gets its screen manager (null for nested windows) and
    // starts its style's music there. 0, or 1 when the control part fails.
    [[nodiscard]] virtual int32_t Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                                       uint32_t flags, const char* parametros);
    // A window started as a plain control is a nested window.
    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    void End() override;
    CGestorRecursosGUI* DarGestor() const override;
    void Tick(uint32_t tiempo) override;
    void PerderCaptura() override;
    void PonerFoco(bool foco) override;

    bool TeclaPulsada(uint32_t tecla, uint32_t datos) override;
    bool TeclaDoble(uint32_t tecla, uint32_t datos) override;
    bool TeclaSoltada(uint32_t tecla, uint32_t datos) override;
    bool Caracter(uint32_t caracter, uint32_t datos) override;
    bool MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) override;
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton,
                    bool dentro) override;
    bool DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) override;
    bool RuedaRaton(int32_t px, int32_t py, uint32_t botones, int32_t delta,
                    bool dentro) override;

    void Redimensionar(int32_t ancho, int32_t alto) override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;
    void Actualizar(float factorTick, float factorPaso) override;
    void ActualizarTooltip(int32_t px, int32_t py) override;

    // The .GUI reader calls it once every child was created and added.
    virtual void HijosCreados();
    // The window became the top screen again.
    virtual void Activar();
    // Another screen was pushed over it, or it is being closed.
    virtual void Desactivar();
    // Gives (true) or takes back (false) the mouse capture of a child, or of the window itself,
    // and carries it up to the root, which holds the operating-system capture.
    virtual void CapturarRaton(CControlGUI* hijo, bool capturar);
    // Passes an event up; a screen closes itself on kind 3 or hands it to its stack's listener.
    // Whether it was handled.
    virtual bool NotificarEvento(const TEventoGUI& evento);
    // The child after the given one; null when it is the last or not a child.
    virtual CControlGUI* DarSiguienteHijo(CControlGUI* hijo) const;
    // Window coordinates to the display's: adds this window's and every ancestor's position.
    virtual void ClienteAPantalla(int32_t* px, int32_t* py) const;

    // Appends the child on top; an F_DIALOG window with the focus and none focused inside
    // focuses it.
    void AnyadirHijo(CControlGUI* hijo);
    // Marks the child F_KILL (freed at the next Tick), moving the focus to the next tab stop
    // and forgetting it as captured and hovered child.
    void QuitarHijo(CControlGUI* hijo);
    // Depth first in list order, descending into screens; null when none.
    CControlGUI* BuscarHijo(const char* nombre) const;
    CControlGUI* BuscarHijoPorId(int32_t idBuscado) const;
    // Reorder requests, carried out between children by the next mouse movement.
    void TraerAlFrente(CControlGUI* hijo);
    void EnviarAlFondo(CControlGUI* hijo);
    void MoverDelante(CControlGUI* hijo, CControlGUI* otro);
    // The screen manager of this window or of its nearest ancestor that has one.
    CGestorPantallas* DarGestorPantallas() const;
    CGestorPantallas* DarGestorPropio() const { return gestorPantallas; }

    // Focus, capture and hit testing.
    // Gives the focus to the child (null: nobody) and carries it up to the root.
    void PonerFocoHijo(CControlGUI* hijo);
    // Focuses the first child that can take the focus; whether one was found.
    bool EnfocarPrimero();
    // The open popup: the last child with F_POPUP that is neither hidden nor removed.
    CVentanaGUI* DarDialogoActivo() const;
    // The child under the point (window coordinates); null when none.
    CControlGUI* DarHijoBajoRaton(int32_t px, int32_t py) const;
    // Frees the capture of the deepest holder of this branch.
    void LiberarCaptura();
    // The tab stop after (before) the given child, descending into screens when asked; null
    // when none. envuelto tells whether the walk wrapped or found nothing.
    CControlGUI* BuscarSiguienteTabulador(CControlGUI* desde, bool adelante, bool descender,
                                          bool* envuelto) const;
    // The next (previous) child of the arrow-key group of the given child.
    CControlGUI* BuscarSiguienteFlecha(CControlGUI* desde, bool adelante) const;

    CLista<CControlGUI*>& DarHijos() { return hijos; }
    const CLista<CControlGUI*>& DarHijos() const { return hijos; }
    int32_t DarNumHijos() const { return hijos.DarNumElementos(); }
    CControlGUI* DarHijoCapturado() const { return capturado; }
    CControlGUI* DarHijoEncima() const { return encima; }
    void PonerHijoEncima(CControlGUI* hijo) { encima = hijo; }
    CControlGUI* DarHijoFoco() const { return foco; }
    int32_t DarCuentaCapturas() const { return cuentaCapturas; }
    bool Notificando() const { return notificando; }

protected:
    // The key table entry of the screen manager (false without one).
    bool TeclaAbajo(uint32_t tecla) const;

private:
    using TNodo = CLista<CControlGUI*>::TNodo;

    // Steps of the key routing.
    void TeclaTabulador(bool& sonidoFoco);
    bool DispararHijos(uint32_t flag, int32_t tipo);
    bool TeclaFocoYFlechas(uint32_t tecla, uint32_t datos, bool& sonidoFoco);
    void TocarSonidosTecla(bool sonidoFoco, bool sonidoEscape) const;
    // A root screen starts its style's music.
    void EmpezarMusica();
    // The child a mouse event goes to: under the point when inside, kept to the capture holder.
    CControlGUI* DestinoRaton(int32_t rx, int32_t ry, bool dentro) const;
    // The child a click-like event goes to (the capture holder, else the target), with its
    // inside value; null when the window answers itself.
    CControlGUI* DestinoBoton(int32_t rx, int32_t ry, bool dentro, bool* dentroDestino) const;
    // Hands a click-like event to the popup of a disabled window, the capture holder or the
    // target; *resuelto false when none took it and the window answers itself.
    template <class Evento>
    bool RutarClick(int32_t px, int32_t py, bool dentro, const Evento& evento, bool* resuelto);
    // The open popup of a disabled window, and whether the point lies on it.
    CVentanaGUI* PopupConPunto(int32_t rx, int32_t ry, bool dentro, bool* dentroPopup) const;
    // Raises or lowers the root's capture count, holding the system capture while it is not 0.
    void ContarCaptura(bool capturar);
    // Carries out a pending reorder.
    void MoverHijo();
    // Frees every F_KILL child.
    void BorrarMuertos();
    void DestruirHijos();
    void TerminarVentana();
    bool Candidato(const CControlGUI* hijo) const;
    TNodo* NodoDe(const CControlGUI* hijo) const;
    // A child the walks reach: started and not removed; and not hidden either.
    static bool Vivo(const CControlGUI* hijo);
    static bool Visible(const CControlGUI* hijo);
    // Whether a removed child's subtree holds the control.
    static bool Contiene(const CControlGUI* raiz, const CControlGUI* control);
    CControlGUI* BuscarHijoSi(bool (*coincide)(const CControlGUI*, const void*),
                              const void* clave) const;
    // Draws the style's background over the rectangle {x, y, w, h}.
    void DibujarFondo(CRenderContext* contexto, const int32_t rect[4]) const;

    CGestorPantallas* gestorPantallas = nullptr;
    CLista<CControlGUI*> hijos;
    CControlGUI* capturado = nullptr;
    CControlGUI* encima = nullptr;
    CControlGUI* foco = nullptr;
    CControlGUI* moverHijo = nullptr;
    CControlGUI* moverAntesDe = nullptr;
    bool hayMovimiento = false;
    int32_t cuentaCapturas = 0;
    bool notificando = false;
};
