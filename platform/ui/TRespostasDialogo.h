// Respostas roteirizadas dos diálogos compartilhados, para os testes.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

class QDialog;
class QWidget;

/// O que um diálogo mostrou e como terminou.
struct TRegistroDialogo
{
    QString Classe;     ///< nome da classe do diálogo ("TFrmAvisoSistema", "QMessageBox", ...)
    QString Titulo;     ///< título da janela
    QStringList Textos; ///< textos visíveis (rótulos e memos), na ordem dos componentes
    QStringList Botoes; ///< legendas dos botões visíveis
    QColor Cor;         ///< cor de fundo da janela
    bool Modal = true;  ///< falso para as janelas não modais (notificação, status)
    int Passos = 0;     ///< passos da resposta aplicados
    bool FicouAberto = false; ///< a resposta não fechou o diálogo (foi fechado à força, rejeitado)
    int Resultado = 0;        ///< resultado do diálogo (QDialog::Accepted = 1)
};

/// Enquanto existir, os diálogos modais que passam por ExibirModal não bloqueiam: são mostrados
/// sem aparecer na tela, registrados, e respondidos pelo próximo roteiro da fila (teclas ou
/// botões, que passam pelo tratamento real do diálogo). Sem roteiro, a resposta é Enter.
/// Também registra as janelas não modais anunciadas por RegistrarExibicao.
/// Uma instância por vez; o destrutor restaura a anterior.
class TRespostasDialogo
{
public:
    TRespostasDialogo();
    ~TRespostasDialogo();
    TRespostasDialogo(const TRespostasDialogo&) = delete;
    TRespostasDialogo& operator=(const TRespostasDialogo&) = delete;

    static TRespostasDialogo* Instalado();

    /// Próximo diálogo: estas teclas, em ordem, enquanto ele estiver aberto.
    void Teclar(std::initializer_list<int> Teclas);
    /// Próximo diálogo: digita o texto no controle com o foco (um caractere por tecla, com o
    /// texto no evento) e depois estas teclas.
    void Digitar(const QString& Texto, std::initializer_list<int> Teclas = {});
    /// Próximo diálogo: clica o botão de objectName (ou legenda) dado.
    void Clicar(const QString& Botao);

    const QList<TRegistroDialogo>& Registros() const { return FRegistros; }
    /// Só os registros de uma classe.
    QList<TRegistroDialogo> Registros(const QString& Classe) const;
    void Limpar() { FRegistros.clear(); }

    /// Usado por ExibirModal: mostra, registra e responde; devolve o resultado.
    int Responder(QDialog& Dialogo);
    /// Usado por RegistrarExibicao.
    void Registrar(QWidget& Janela, const QString& Classe);

private:
    struct TRoteiro
    {
        QList<int> Teclas;
        QString Botao;
        QString Texto;
    };
    static TRegistroDialogo Descrever(QWidget& Janela, const QString& Classe);

    TRespostasDialogo* FAnterior = nullptr;
    std::deque<TRoteiro> FRoteiros;
    QList<TRegistroDialogo> FRegistros;
};
