// Registro das telas: a classe e seus ancestrais no registro de classes, a categoria de cada
// uma e o criador de telas pelo nome da classe.
#pragma once

#include "core/TFormularioCategoria.h"

#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <functional>

/// Cria uma tela com o dono dado (nullptr: sem dono).
using TCriadorFormulario = std::function<QWidget*(QWidget* Dono)>;

/// Guarda o criador de uma classe de tela; um segundo registro do mesmo nome substitui o
/// primeiro.
void RegistrarCriadorFormulario(const QString& NomeClasse, TCriadorFormulario Criador);
/// Cria uma tela pelo nome da classe (sem distinguir maiúsculas), com o dono dado; nullptr
/// quando nenhuma classe com esse nome foi registrada.
QWidget* CriarFormulario(const QString& NomeClasse, QWidget* Dono = nullptr);
bool ExisteCriadorFormulario(const QString& NomeClasse);
/// Os nomes com criador, na ordem de registro.
QStringList ListarCriadoresFormulario();

/// A classe do meta-objeto é TFrmBaseHeranca ou descende dela.
bool HerdaBaseHeranca(const QMetaObject& Meta);
/// O título da janela de uma tela recém-criada; a tela é liberada.
QString TituloFormulario(QWidget* Formulario);
/// Registra os ancestrais da classe que são telas do sistema (nem Qt nem a própria classe),
/// cada um só uma vez, com o título lido de uma instância quando a classe sabe criar uma.
void RegistrarAncestraisFormulario(const QMetaObject& Meta);

/// Registra a tela TForm: o criador pelo nome, a classe (e seus ancestrais) no registro de
/// classes, que alimenta FORMULARIO, e a categoria. Sem categoria, só a classe é registrada
/// (a categoria fica a padrão, "GERAL").
template <typename TForm> void RegistrarFormularioCategoria(const QString& Categoria = QString())
{
    const QMetaObject& Meta = TForm::staticMetaObject;
    const QString Nome = QString::fromLatin1(Meta.className());
    RegistrarCriadorFormulario(Nome, [](QWidget* Dono) -> QWidget* { return new TForm(Dono); });
    RegistrarClasse(TClasseRegistrada{Nome, HerdaBaseHeranca(Meta),
                                      [] { return TituloFormulario(new TForm(nullptr)); }});
    if (!Categoria.isEmpty())
        TFormularioCategoria::RegistrarFormulario(Nome, Categoria);
    RegistrarAncestraisFormulario(Meta);
}

/// Registra várias telas da mesma categoria, na ordem dada.
template <typename... TForms> void RegistrarFormulariosCategoria(const QString& Categoria)
{
    (RegistrarFormularioCategoria<TForms>(Categoria), ...);
}

/// Registra uma tela que não entra no registro de classes (não gera linha em FORMULARIO),
/// só para ser criada pelo nome.
template <typename TForm> void RegistrarCriadorFormulario()
{
    RegistrarCriadorFormulario(QString::fromLatin1(TForm::staticMetaObject.className()),
                               [](QWidget* Dono) -> QWidget* { return new TForm(Dono); });
}

/// Registra as telas do núcleo (usuários, administração, backup, atualização, sobre).
void RegistrarFormulariosCore();
